#pragma once
// One instruction-set family in the Build Tools branch: the parent of its tool sets, through
// which a selected tool set finds its siblings. Always shows an expand button.

#include "nodes/CTreeNode.h"

class CISANode : public CTreeNode {
public:
    explicit CISANode(std::string name = {});

    UINT GetIconId() const override;
    std::string GetTypeName() const override { return "ISA"; }
    void GetProperties(PropertyList& list) const override;
};
