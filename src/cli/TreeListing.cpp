#include "cli/TreeListing.h"

#include "cli/CModeRunner.h"
#include "cli/HeadlessTree.h"
#include "nodes/CLwbNode.h"
#include "platform/KeepUntilExit.h"
#include "platform/version/CVersionCacheScope.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace {

PropertyList PageOf(const CTreeNode& node, bool detailed) {
    PropertyList pairs;
    if (!detailed) {
        node.GetProperties(pairs);
        return pairs;
    }
    node.GetDetailedProperties(pairs);
    if (const auto* install = dynamic_cast<const CLwbNode*>(&node))
        install->GetWebUpdateProperties(pairs);
    return pairs;
}

template <class Visit> void ForEachChild(const CNodeTree& tree, HTREEITEM parent, Visit visit) {
    for (HTREEITEM item = tree.GetChildItem(parent == nullptr ? TVI_ROOT : parent); item != nullptr;
         item = tree.GetNextSiblingItem(item))
        visit(item);
}

// Every line of text after the first starts at `indent`.
void AppendIndented(std::string& to, std::string_view text, std::size_t indent) {
    for (const char c : text) {
        to += c;
        if (c == '\n')
            to.append(indent, ' ');
    }
}

// Written a chunk at a time: a listing has tens of thousands of lines.
constexpr std::size_t kTextChunk = 64 * 1024;

void WriteChunk(std::string& lines, std::ostream& out) {
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    lines.clear();
}

// The item's lines and its subtree's go to the end of `lines`.
void WriteItemText(const CNodeTree& tree, HTREEITEM item, std::size_t depth, bool detailed,
                   std::string& lines, std::ostream& out) {
    const UINT state = tree.GetItemState(item, 0xFFFF);
    const std::size_t indent = depth * 2;
    lines.append(indent, ' ');
    switch (STATEIMAGEINDEX(state)) {
    case 1:
        lines += "[ ] ";
        break;
    case 2:
        lines += "[x] ";
        break;
    default:
        break;
    }
    lines += tree.GetItemText(item);
    const char* separator = "  (";
    const auto mark = [&](bool shown, const char* text) {
        if (!shown)
            return;
        lines.append(separator).append(text);
        separator = ", ";
    };
    mark(OVERLAYINDEX(state) != 0, "new");
    mark((state & TVIS_CUT) != 0, "disabled");
    mark(item == tree.GetSelectedItem(), "selected");
    lines += *separator == ',' ? ")\n" : "\n";
    if (const CTreeNode* node = tree.GetNode(item); node != nullptr && detailed) {
        for (const auto& [label, value] : PageOf(*node, true)) {
            const std::size_t start = lines.size();
            lines.append(indent + 4, ' ').append(label).append(1, ' ');
            const std::size_t end = value.find_last_not_of('\n');
            AppendIndented(
                lines, std::string_view(value).substr(0, end == std::string::npos ? 0 : end + 1),
                lines.size() - start);
            lines += '\n';
        }
    }
    if (lines.size() >= kTextChunk)
        WriteChunk(lines, out);
    ForEachChild(tree, item, [&](HTREEITEM child) {
        WriteItemText(tree, child, depth + 1, detailed, lines, out);
    });
}

using Json = nlohmann::ordered_json;

Json ItemJson(const CNodeTree& tree, HTREEITEM item, bool detailed) {
    const UINT state = tree.GetItemState(item, 0xFFFF);
    int image = 0;
    int selectedImage = 0;
    tree.GetItemImage(item, image, selectedImage);
    const CTreeNode* node = tree.GetNode(item);
    Json properties = Json::array();
    if (node != nullptr) {
        for (const auto& [label, value] : PageOf(*node, detailed))
            properties.push_back(Json::array({label, value}));
    }
    Json checked = nullptr;
    if (const UINT checkState = STATEIMAGEINDEX(state); checkState == 1 || checkState == 2)
        checked = checkState == 2;
    Json children = Json::array();
    ForEachChild(tree, item,
                 [&](HTREEITEM child) { children.push_back(ItemJson(tree, child, detailed)); });
    return {{"text", tree.GetItemText(item)},
            {"type", node != nullptr ? node->GetTypeName() : std::string()},
            {"image", image},
            {"checked", std::move(checked)},
            {"overlay", OVERLAYINDEX(state)},
            {"ghosted", (state & TVIS_CUT) != 0},
            {"bold", (state & TVIS_BOLD) != 0},
            {"expanded", (state & TVIS_EXPANDED) != 0},
            {"selected", item == tree.GetSelectedItem()},
            {"properties", std::move(properties)},
            {"children", std::move(children)}};
}

void ReportMessages(const CQuietMessageService& messages, std::ostream& err) {
    for (const std::string& text : messages.Texts())
        err << "toolshed: " << text << '\n';
}

} // namespace

void WriteTreeText(const CNodeTree& tree, bool detailed, std::ostream& out) {
    std::string lines;
    ForEachChild(tree, nullptr,
                 [&](HTREEITEM item) { WriteItemText(tree, item, 0, detailed, lines, out); });
    WriteChunk(lines, out);
}

void WriteTreeJson(const CNodeTree& tree, bool detailed, std::ostream& out) {
    Json roots = Json::array();
    ForEachChild(tree, nullptr,
                 [&](HTREEITEM item) { roots.push_back(ItemJson(tree, item, detailed)); });
    // Names and file versions need not be UTF-8; they are shown with replacement characters.
    out << roots.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    bool detailed = false;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg == "--detailed") {
            detailed = true;
        } else {
            err << "toolshed: unknown argument " << arg << " of --list\n"
                << "Usage: toolshed --list [--detailed] [--json]\n";
            return kExitWrongArgumentCount;
        }
    }
    auto session = std::make_unique<CHeadlessTree>();
    CQuietMessageService& messages = session->Messages();
    if (!session->Build()) {
        ReportMessages(messages, err);
        return kExitEngineFailure;
    }
    {
        // The pages printed read the modules the build has read.
        const CVersionCacheScope versions;
        if (json)
            WriteTreeJson(session->Tree(), detailed, out);
        else
            WriteTreeText(session->Tree(), detailed, out);
    }
    const bool dropped = session->Discard();
    ReportMessages(messages, err);
    if (!dropped)
        err << "toolshed: the engine did not drop the listing's changes\n";
    const int exitCode = dropped && messages.Texts().empty() ? kExitSuccess : kExitEngineFailure;
    // The listing is the process's last work, and freeing a tree of tens of thousands of items
    // one by one would cost a sixth of it. The engine is unloaded already.
    KeepUntilExit(std::move(session));
    return exitCode;
}
