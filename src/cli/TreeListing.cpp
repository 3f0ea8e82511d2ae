#include "cli/TreeListing.h"

#include "cli/CModeRunner.h"
#include "cli/HeadlessTree.h"
#include "nodes/CLwbNode.h"
#include "platform/KeepUntilExit.h"
#include "platform/version/CVersionCacheScope.h"

#include <algorithm>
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

// The document that nlohmann's dump with an indent of 2 gives for the tree, written item by item
// as it is made instead of built whole first: a big listing's tree of JSON values took most of
// its time and several times its memory.
class CTreeJsonWriter {
public:
    CTreeJsonWriter(const CNodeTree& tree, bool detailed, std::ostream& out)
        : m_tree(tree), m_bDetailed(detailed), m_out(out) {}

    void Write() {
        Items(nullptr, 0);
        m_text += '\n';
        WriteChunk(m_text, m_out);
    }

private:
    // An array of the parent's children (the top-level items for none).
    void Items(HTREEITEM parent, std::size_t indent) {
        m_text += '[';
        bool any = false;
        ForEachChild(m_tree, parent, [&](HTREEITEM item) {
            NextElement(any, indent + 2);
            Item(item, indent + 2);
        });
        Close(any, indent, ']');
    }

    void Item(HTREEITEM item, std::size_t indent) {
        const UINT state = m_tree.GetItemState(item, 0xFFFF);
        int image = 0;
        int selectedImage = 0;
        m_tree.GetItemImage(item, image, selectedImage);
        const CTreeNode* node = m_tree.GetNode(item);
        const UINT checkState = STATEIMAGEINDEX(state);
        const auto flag = [](bool on) { return on ? "true" : "false"; };
        bool any = false;
        m_text += '{';
        Key(any, indent, "text");
        String(m_tree.GetItemText(item));
        Key(any, indent, "type");
        String(node != nullptr ? node->GetTypeName() : std::string());
        Key(any, indent, "image");
        m_text += std::to_string(image);
        Key(any, indent, "checked");
        m_text += checkState == 1 || checkState == 2 ? flag(checkState == 2) : "null";
        Key(any, indent, "overlay");
        m_text += std::to_string(OVERLAYINDEX(state));
        Key(any, indent, "ghosted");
        m_text += flag((state & TVIS_CUT) != 0);
        Key(any, indent, "bold");
        m_text += flag((state & TVIS_BOLD) != 0);
        Key(any, indent, "expanded");
        m_text += flag((state & TVIS_EXPANDED) != 0);
        Key(any, indent, "selected");
        m_text += flag(item == m_tree.GetSelectedItem());
        Key(any, indent, "properties");
        Properties(node, indent + 2);
        Key(any, indent, "children");
        if (m_text.size() >= kTextChunk)
            WriteChunk(m_text, m_out);
        Items(item, indent + 2);
        Close(any, indent, '}');
    }

    void Properties(const CTreeNode* node, std::size_t indent) {
        m_text += '[';
        bool any = false;
        if (node != nullptr) {
            for (const auto& [label, value] : PageOf(*node, m_bDetailed)) {
                NextElement(any, indent + 2);
                bool anyInPair = false;
                m_text += '[';
                NextElement(anyInPair, indent + 4);
                String(label);
                NextElement(anyInPair, indent + 4);
                String(value);
                Close(anyInPair, indent + 2, ']');
            }
        }
        Close(any, indent, ']');
    }

    // The separator before an array's element, or before an object's member at that indent.
    void NextElement(bool& any, std::size_t indent) {
        m_text += any ? ",\n" : "\n";
        m_text.append(indent, ' ');
        any = true;
    }
    void Key(bool& any, std::size_t indent, const char* key) {
        NextElement(any, indent + 2);
        m_text.append(1, '"').append(key).append("\": ");
    }
    void Close(bool any, std::size_t indent, char bracket) {
        if (any) {
            m_text += '\n';
            m_text.append(indent, ' ');
        }
        m_text += bracket;
    }

    // Printable ASCII without quotes or backslashes stands as it is; anything else is escaped
    // as nlohmann escapes it, text that is not UTF-8 shown with replacement characters.
    void String(const std::string& text) {
        const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
            return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
        });
        if (plain)
            m_text.append(1, '"').append(text).append(1, '"');
        else
            m_text += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    const CNodeTree& m_tree;
    const bool m_bDetailed;
    std::ostream& m_out;
    std::string m_text;
};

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
    CTreeJsonWriter(tree, detailed, out).Write();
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
