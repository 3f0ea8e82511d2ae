/*
 * Turns each tree control notification into one text line, kept in order, so a test can compare
 * the whole sequence of a change with a list of strings. Items are named by their current text,
 * read from the tree at the moment of the notification, and a null handle is named "root". The
 * observer holds a reference to the tree, which must outlive it. Clear drops the recorded lines
 * between phases of a test.
 */
#pragma once

#include "platform/CTreeCtrl.h"

#include <string>
#include <vector>

// Records every notification of a tree control as a line naming items by their text, e.g.
// "inserting root 0", "inserted B", "expanded A", "selection none -> B".
class RecordingTreeObserver final : public ITreeObserver {
public:
    explicit RecordingTreeObserver(const CTreeCtrl& tree) : m_tree(tree) {}

    // Returns a copy, so a snapshot stays fixed while later notifications are recorded.
    std::vector<std::string> Events() const { return m_events; }
    void Clear() { m_events.clear(); }

    void OnItemInserting(HTREEITEM parent, std::size_t row) override {
        Add("inserting " + Name(parent) + " " + std::to_string(row));
    }
    void OnItemInserted(HTREEITEM item) override { Add("inserted " + Name(item)); }
    void OnItemDeleting(HTREEITEM item) override { Add("deleting " + Name(item)); }
    void OnItemDeleted(HTREEITEM parent, std::size_t row) override {
        Add("deleted " + Name(parent) + " " + std::to_string(row));
    }
    void OnAllItemsDeleting() override { Add("deleting all"); }
    void OnAllItemsDeleted() override { Add("deleted all"); }
    void OnItemChanged(HTREEITEM item, UINT mask) override {
        Add("changed " + Name(item) + " " + std::to_string(mask));
    }
    void OnChildrenReordering(HTREEITEM parent) override { Add("reordering " + Name(parent)); }
    void OnChildrenReordered(HTREEITEM parent) override { Add("reordered " + Name(parent)); }
    void OnItemExpanded(HTREEITEM item, bool expanded) override {
        Add((expanded ? "expanded " : "collapsed ") + Name(item));
    }
    void OnSelectionChanged(HTREEITEM oldItem, HTREEITEM newItem) override {
        // Here a null handle means no item rather than the top level, so it is named "none".
        const auto name = [this](HTREEITEM item) { return item ? Name(item) : "none"; };
        Add("selection " + name(oldItem) + " -> " + name(newItem));
    }
    void OnEnsureVisible(HTREEITEM item) override { Add("visible " + Name(item)); }

private:
    std::string Name(HTREEITEM item) const {
        return item == nullptr ? "root" : m_tree.GetItemText(item);
    }
    void Add(std::string event) { m_events.push_back(std::move(event)); }

    const CTreeCtrl& m_tree;
    std::vector<std::string> m_events;
};
