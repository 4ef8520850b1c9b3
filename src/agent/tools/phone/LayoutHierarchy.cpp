/*
 * Cuts the XML out of a layout dump and turns it into a flat list of elements. layoutDocument
 * trims the shell output to the document; parseHierarchy feeds that to expat, whose callbacks
 * share one ParseState through the user data pointer. startElement appends to its list, and the
 * two refuse callbacks stop its parser.
 */
#include "agent/tools/phone/LayoutHierarchy.h"

#include <cstring>
#include <expat.h>
#include <memory>

namespace mirovan {
namespace {

struct ParseState {
    // Borrowed from parseHierarchy, which owns and frees it; the refuse callbacks need it to stop
    // the parse.
    XML_Parser parser = nullptr;
    std::vector<UIElement> elements;
};

const char* attribute(const XML_Char** attributes, const char* name) {
    // Expat passes names and values alternately and ends the array with a null, hence the step of
    // two.
    for (size_t i = 0; attributes[i]; i += 2)
        if (std::strcmp(attributes[i], name) == 0)
            return attributes[i + 1];
    return nullptr;
}

std::string attributeText(const XML_Char** attributes, const char* name) {
    const char* value = attribute(attributes, name);
    return value ? value : "";
}

void startElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
    auto& state = *static_cast<ParseState*>(userData);
    if (std::strcmp(name, "node") != 0)
        return;
    const auto bounds = parseBounds(attributeText(attributes, "bounds"));
    // Returning skips this node alone. Its children still arrive as start tags of their own and
    // are judged separately.
    if (!bounds || bounds->size.width <= 0 || bounds->size.height <= 0)
        return;
    UIElement element;
    element.text = attributeText(attributes, "text");
    element.description = attributeText(attributes, "content-desc");
    element.resourceID = attributeText(attributes, "resource-id");
    element.className = attributeText(attributes, "class");
    element.isClickable = attributeText(attributes, "clickable") == "true";
    element.isScrollable = attributeText(attributes, "scrollable") == "true";
    element.bounds = *bounds;
    if (element.text.empty() && element.description.empty() && !element.isClickable && !element.isScrollable)
        return;
    state.elements.push_back(std::move(element));
}

// uiautomator writes neither; either one can only be an attempt to expand text.
void refuseDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    // XML_FALSE makes the stop final, not a pause that could be resumed; elements already gathered
    // stay in the state.
    XML_StopParser(static_cast<ParseState*>(userData)->parser, XML_FALSE);
}

void refuseEntity(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                  const XML_Char*, const XML_Char*) {
    XML_StopParser(static_cast<ParseState*>(userData)->parser, XML_FALSE);
}

}  // namespace

std::optional<std::string_view> layoutDocument(std::string_view output) {
    if (output.size() > kLargestLayoutDump)
        return std::nullopt;
    constexpr std::string_view startMarker = "<?xml";
    constexpr std::string_view endMarker = "</hierarchy>";
    const size_t start = output.find(startMarker);
    const size_t end = output.find(endMarker);
    // An end marker before the start would make the unsigned length below wrap round.
    if (start == std::string_view::npos || end == std::string_view::npos || end < start)
        return std::nullopt;
    // The closing tag is 12 characters long, so a start of 10 and an end of 500 give 502
    // characters.
    return output.substr(start, end + endMarker.size() - start);
}

std::vector<UIElement> parseHierarchy(std::string_view document) {
    // Applies to callers that skip layoutDocument too, and keeps the size within the int that
    // XML_Parse takes.
    if (document.size() > kLargestLayoutDump)
        return {};
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                               &XML_ParserFree);
    if (!parser)
        return {};
    ParseState state;
    state.parser = parser.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetStartElementHandler(parser.get(), &startElement);
    XML_SetStartDoctypeDeclHandler(parser.get(), &refuseDoctype);
    XML_SetEntityDeclHandler(parser.get(), &refuseEntity);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE);
    // The list is a member of a local, so without std::move it would be copied.
    return std::move(state.elements);
}

}  // namespace mirovan
