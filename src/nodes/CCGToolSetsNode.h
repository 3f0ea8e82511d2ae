#pragma once
// The "Build Tools" branch of an installation, above its instruction-set families.

#include "nodes/CTreeNode.h"

class CCGToolSetsNode : public CTreeNode {
public:
    explicit CCGToolSetsNode(std::string name = {});

    UINT GetIconId() const override;
    std::string GetTypeName() const override { return "Code Gen Toolsets"; }
    void GetProperties(PropertyList& list) const override;
};
