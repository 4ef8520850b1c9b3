/*
 * Covers the two steps from a layout dump to elements: layoutDocument cuts the XML out of the
 * shell output, and parseHierarchy turns that XML into a list. A document that cannot be found or
 * is too large gives nullopt from the first step. The second step answers bad XML with a shortened
 * or empty list instead.
 */
#include "agent/tools/phone/LayoutHierarchy.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace mirovan {
namespace {

// Six nodes, of which three survive. The frame has no text or description and is neither clickable
// nor scrollable, the clickable View has zero width, and Ghost has only one corner in its bounds.
constexpr std::string_view kDump =
    "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?><hierarchy rotation=\"0\">"
    "<node index=\"0\" text=\"\" resource-id=\"\" class=\"android.widget.FrameLayout\" bounds=\"[0,0][1080,2400]\">"
    "<node text=\"Stats &amp; &quot;more&quot;\" resource-id=\"com.example:id/stats\" class=\"android.widget.TextView\""
    " clickable=\"false\" bounds=\"[40,2200][260,2300]\"/>"
    "<node text=\"\" content-desc=\"Add\" class=\"android.widget.ImageButton\" clickable=\"true\""
    " bounds=\"[900,2000][1040,2140]\"/>"
    "<node text=\"\" class=\"androidx.recyclerview.widget.RecyclerView\" scrollable=\"true\""
    " bounds=\"[0,200][1080,2000]\"/>"
    "<node text=\"\" class=\"android.view.View\" clickable=\"true\" bounds=\"[0,0][0,100]\"/>"
    "<node text=\"Ghost\" class=\"android.view.View\" bounds=\"[5,5]\"/>"
    "</node></hierarchy>";

TEST(LayoutHierarchy, KeepsReadableNodesWithUsableBoundsInDocumentOrder) {
    const auto elements = parseHierarchy(kDump);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].text, "Stats & \"more\"");
    EXPECT_EQ(elements[0].resourceID, "com.example:id/stats");
    EXPECT_FALSE(elements[0].isClickable);
    // The dump gives two corners, the element an origin and a size: 260 - 40 = 220 wide and 2300 -
    // 2200 = 100 high.
    EXPECT_EQ(elements[0].bounds, (Rect{{40, 2200}, {220, 100}}));
    EXPECT_EQ(elements[1].description, "Add");
    EXPECT_TRUE(elements[1].isClickable);
    EXPECT_TRUE(elements[2].isScrollable);
}

TEST(LayoutHierarchy, FindsTheDocumentInTheShellOutput) {
    const std::string output = "WARNING: linker: something\n" + std::string(kDump) + "\nUI hierchary dumped to: x\n";
    EXPECT_EQ(layoutDocument(output), kDump);

    // What uiautomator prints when the screen never went idle: no hierarchy at all.
    EXPECT_EQ(layoutDocument("ERROR: could not get idle state.\n"), std::nullopt);
    // Both markers are present but in the wrong order, so finding each one is not enough.
    EXPECT_EQ(layoutDocument("</hierarchy><?xml"), std::nullopt);
    EXPECT_EQ(layoutDocument(""), std::nullopt);

    std::string huge(std::string(kDump).substr(0, 100));
    // The text starts like a real dump and gets its closing tag below, so its length, past
    // kLargestLayoutDump, is what gets it refused.
    huge.resize(kLargestLayoutDump + 1, ' ');
    huge += "</hierarchy>";
    EXPECT_EQ(layoutDocument(huge), std::nullopt);
}

TEST(LayoutHierarchy, MalformedXmlKeepsTheElementsBeforeTheFault) {
    const std::string broken =
        "<?xml version='1.0'?><hierarchy>"
        "<node text=\"First\" class=\"a.B\" bounds=\"[0,0][10,10]\"/>"
        "<node text=\"Second\" class=\"a.B\" bounds=\"[0,0][10,10]\"/><node text=\"unclosed"
        "<node text=\"Third\" class=\"a.B\" bounds=\"[0,0][10,10]\"/></hierarchy>";
    // The open quote runs into the next "<", which XML does not allow inside an attribute value.
    // Parsing ends there, so Third is lost although it is well formed itself.
    const auto elements = parseHierarchy(broken);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1].text, "Second");
}

TEST(LayoutHierarchy, RefusesDoctypesAndEntitiesBeforeExpandingAnything) {
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE hierarchy [<!ENTITY a \"aaaaaaaaaa\">";
    for (char name = 'b'; name <= 'j'; ++name)
        bomb += fmt::format("<!ENTITY {} \"{}\">", name, std::string(10, '&'));
    bomb += "]><hierarchy><node text=\"&j;\" class=\"a.B\" clickable=\"true\" bounds=\"[0,0][10,10]\"/></hierarchy>";
    EXPECT_TRUE(parseHierarchy(bomb).empty());

    const std::string external =
        "<?xml version=\"1.0\"?><!DOCTYPE hierarchy SYSTEM \"file:///etc/passwd\"><hierarchy>"
        "<node text=\"x\" class=\"a.B\" bounds=\"[0,0][10,10]\"/></hierarchy>";
    // The node has text and usable bounds, just like First in the test above, so the empty list is
    // due to the doctype.
    EXPECT_TRUE(parseHierarchy(external).empty());
}

}  // namespace
}  // namespace mirovan
