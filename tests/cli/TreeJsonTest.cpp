// The JSON listing, written item by item, against nlohmann's own rendering of the document.

#include "cli/TreeListing.h"
#include "engine/CToolshedDoc.h"
#include "nodes/CCategoryNode.h"
#include "nodes/CPluginGrpNode.h"
#include "nodes/IWebSettingsDialog.h"
#include "platform/UrlOpener.h"
#include "support/ScriptedMessageService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;

// Nothing here opens a dialog or a link.
struct CNoDialog final : IWebSettingsDialog {
    // Cancels any web-settings dialog without showing anything.
    int DoModal(CWebSettings&, const std::string&, const std::string&) override { return IDCANCEL; }
};
struct CNoOpener final : IUrlOpener {
    // Refuses every link, so building and listing the tree never opens one.
    CStatus Open(const std::string&) override { return CStatus::Error("not here"); }
};

// Builds one chain of nested categories, one name per level, under the first root. A checked and
// selected plug-in group sits beside that chain's first child, and a second root follows. Both the
// plain and the detailed listing must then match nlohmann.
TEST(TreeJsonTest, EveryTextAndNestingComesOutAsNlohmannWritesIt) {
    ScriptedMessageService messages;
    CToolshedDoc doc{messages};
    CNoDialog dialog;
    CNoOpener opener;
    CNodeTree tree(doc, dialog, opener);
    // The names cover quotes, a backslash path, control characters, valid multibyte UTF-8, invalid
    // bytes including a cut-off sequence, and an empty name.
    const std::vector<std::string> names = {"Plain Name",
                                            "a \"quoted\" name",
                                            "C:\\Tools\\bin",
                                            "tab\there\nline\x01\x1f\x7f",
                                            "Caf\xc3\xa9 \xce\xa9",
                                            "bad \xff\xfe utf-8 \xc3",
                                            ""};
    CTreeNode* top = tree.InsertRootNode(std::make_unique<CCategoryNode>(names[0]));
    CTreeNode* parent = top;
    for (std::size_t i = 1; i < names.size(); ++i)
        parent = parent->AddChild(std::make_unique<CCategoryNode>(names[i]));
    auto* group = top->AddChild(std::make_unique<CPluginGrpNode>("Suite"));
    tree.SetCheck(group->GetTreeItem(), TRUE);
    tree.SelectItem(group->GetTreeItem());
    tree.InsertRootNode(std::make_unique<CCategoryNode>("Second"));

    for (const bool detailed : {false, true}) {
        std::ostringstream out;
        WriteTreeJson(tree, detailed, out);
        const Json parsed = Json::parse(out.str());
        // The writer's output must equal, byte for byte, nlohmann's own dump of the parsed result
        // with two-space indent and non-ASCII kept, plus a trailing newline.
        EXPECT_EQ(parsed.dump(2, ' ', false) + '\n', out.str());

        ASSERT_EQ(parsed.size(), 2u);
        const Json* item = &parsed[0];
        // Walks down the chain through each item's first child; the last name ends the walk, and
        // its children must be an empty array.
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Text that is not UTF-8 is shown with replacement characters, as nlohmann shows it.
            const Json expected =
                Json::parse(Json(names[i]).dump(-1, ' ', false, Json::error_handler_t::replace));
            EXPECT_EQ((*item)["text"], expected) << i;
            EXPECT_EQ((*item)["properties"][0], Json::array({"Name:", expected})) << i;
            if (i + 1 < names.size())
                item = &(*item)["children"][0];
        }
        EXPECT_EQ((*item)["children"], Json::array());
        const Json& suite = parsed[0]["children"][1];
        EXPECT_EQ(suite["text"], "Suite");
        EXPECT_EQ(suite["checked"], true);
        EXPECT_EQ(suite["selected"], true);
        // The top category is expected to carry a null "checked", where the group it holds carries
        // true.
        EXPECT_EQ(parsed[0]["checked"], nullptr);
        EXPECT_EQ(parsed[1]["text"], "Second");
    }
}

} // namespace
