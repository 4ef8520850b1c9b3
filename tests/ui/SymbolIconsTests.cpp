#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/TestApplication.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

// The symbols the program's sources hand to the symbol table, found in the sources
// themselves so that a symbol added anywhere is checked without a list to keep. A
// symbol reaches the table in one of these ways:
//  - a literal argument of symbolIcon, symbolPixmap or symbolThemeName, or of a function
//    whose parameter at that place is named "symbol" (or "…Symbol", "systemImage");
//  - a literal on a line that assigns something named "symbol" or "symbolName"
//    ("text.symbol = …");
//  - a literal returned by a function named "…symbol…" (the tables by kind);
//  - the literal at the "symbol" member's place of a struct returned as "return {…}".
// Every folder counts alike: a symbol drawn as a font glyph somewhere may still be asked
// of the table elsewhere.
class SymbolScan {
public:
    explicit SymbolScan(const std::filesystem::path& root) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h") ||
                entry.path().filename() == "SymbolIcons.cpp")
                continue;
            std::string text = read(entry.path());
            if (text.find("ymbol") != std::string::npos || text.find("systemImage") != std::string::npos)
                m_files.push_back({entry.path(), withoutComments(text)});
        }
        for (const File& file : m_files)
            learnFunctionsAndStructs(file.text);
        for (const File& file : m_files)
            collect(file);
    }

    // Each symbol with one file that passes it.
    const std::map<std::string, std::string>& symbols() const { return m_symbols; }

private:
    struct File {
        std::filesystem::path path;
        std::string text;
    };

    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static bool isIdentifier(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    // Whether a literal opens at `i`: a quote, but not a digit separator ("1'000").
    static bool opensLiteral(std::string_view text, size_t i) {
        return text[i] == '"' || (text[i] == '\'' && (i == 0 || !isIdentifier(text[i - 1])));
    }

    // The index of the quote that closes the literal opening at `i` (raw strings included).
    static size_t literalEnd(std::string_view text, size_t i) {
        if (text[i] == '"' && i > 0 && text[i - 1] == 'R') {
            const size_t paren = text.find('(', i);
            const std::string close = ")" + std::string(text.substr(i + 1, paren - i - 1)) + "\"";
            const size_t end = text.find(close, paren);
            return end == std::string_view::npos ? text.size() : end + close.size() - 1;
        }
        const char quote = text[i];
        for (++i; i < text.size() && text[i] != quote; ++i)
            if (text[i] == '\\')
                ++i;
        return std::min(i, text.size());
    }

    // Blanks comments out, keeping string literals and line breaks.
    static std::string withoutComments(const std::string& text) {
        std::string out = text;
        for (size_t i = 0; i < out.size(); ++i) {
            if (opensLiteral(out, i)) {
                i = literalEnd(out, i);
            } else if (out.compare(i, 2, "//") == 0) {
                for (; i < out.size() && out[i] != '\n'; ++i)
                    out[i] = ' ';
            } else if (out.compare(i, 2, "/*") == 0) {
                const size_t end = std::min(out.find("*/", i + 2), out.size() - 2) + 2;
                for (; i < end; ++i)
                    if (out[i] != '\n')
                        out[i] = ' ';
            }
        }
        return out;
    }

    // Dotted lower-case words: "record.circle", "photo", "square.grid.3x3".
    static bool looksLikeSymbol(const std::string& text) {
        if (text.empty() || !std::islower(static_cast<unsigned char>(text.front())) || text.back() == '.')
            return false;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '.' ? text[i - 1] == '.' : !(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))))
                return false;
        }
        return true;
    }

    static std::vector<std::string> literals(std::string_view text) {
        std::vector<std::string> out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (!opensLiteral(text, i))
                continue;
            const size_t end = literalEnd(text, i);
            if (text[i] == '"' && end < text.size()) {
                std::string literal(text.substr(i + 1, end - i - 1));
                if (looksLikeSymbol(literal))
                    out.push_back(std::move(literal));
            }
            i = end;
        }
        return out;
    }

    // The index just past the bracket that closes the one opened before `from`.
    static size_t closing(const std::string& text, size_t from) {
        int depth = 1;
        for (size_t i = from; i < text.size(); ++i) {
            const char c = text[i];
            if (opensLiteral(text, i)) {
                i = literalEnd(text, i);
            } else if (c == '(' || c == '{' || c == '[') {
                ++depth;
            } else if ((c == ')' || c == '}' || c == ']') && --depth == 0) {
                return i + 1;
            }
        }
        return text.size();
    }

    // The top-level pieces between `begin` (just inside a bracket) and its closing bracket.
    static std::vector<std::string_view> arguments(const std::string& text, size_t begin) {
        const size_t end = closing(text, begin) - 1;
        std::vector<std::string_view> out;
        size_t start = begin;
        for (size_t i = begin; i < end; ++i) {
            const char c = text[i];
            if (opensLiteral(text, i)) {
                i = literalEnd(text, i);
            } else if (c == '(' || c == '{' || c == '[') {
                i = closing(text, i + 1) - 1;
            } else if (c == ',') {
                out.emplace_back(text.data() + start, i - start);
                start = i + 1;
            }
        }
        out.emplace_back(text.data() + start, end - start);
        return out;
    }

    static std::string identifierBefore(const std::string& text, size_t end) {
        size_t start = end;
        while (start > 0 && isIdentifier(text[start - 1]))
            --start;
        return text.substr(start, end - start);
    }

    static std::string lastIdentifier(std::string_view piece) {
        if (const size_t equals = piece.find('='); equals != std::string_view::npos)
            piece = piece.substr(0, equals);
        while (!piece.empty() && !isIdentifier(piece.back()))
            piece.remove_suffix(1);
        size_t start = piece.size();
        while (start > 0 && isIdentifier(piece[start - 1]))
            --start;
        return std::string(piece.substr(start));
    }

    static bool namesSymbol(const std::string& name) {
        return name == "symbol" || name == "symbolName" || name == "systemImage" ||
               (name.size() > 6 && name.ends_with("Symbol") && name.find("Glyph") == std::string::npos);
    }

    // Functions with a parameter that takes a symbol, and structs with a symbol member.
    void learnFunctionsAndStructs(const std::string& text) {
        for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
            const std::string name = identifierBefore(text, open);
            if (name.empty() || name.find("Glyph") != std::string::npos)
                continue;
            const auto pieces = arguments(text, open + 1);
            for (size_t i = 0; i < pieces.size(); ++i) {
                // A declaration names a type before the parameter: "const char* symbol".
                std::string_view piece = pieces[i];
                while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front())))
                    piece.remove_prefix(1);
                if (namesSymbol(lastIdentifier(piece)) && piece.find_first_of(" *&") != std::string_view::npos &&
                    piece.find_first_of("\".?(") == std::string_view::npos)
                    m_symbolParameters[name].insert(i);
            }
        }
        for (size_t at = text.find("struct "); at != std::string::npos; at = text.find("struct ", at + 1)) {
            const size_t nameStart = at + 7;
            size_t nameEnd = nameStart;
            while (nameEnd < text.size() && isIdentifier(text[nameEnd]))
                ++nameEnd;
            const size_t brace = text.find_first_not_of(" \n", nameEnd);
            if (nameEnd == nameStart || brace == std::string::npos || text[brace] != '{')
                continue;
            const std::string body = text.substr(brace + 1, closing(text, brace + 1) - brace - 2);
            size_t member = 0;
            std::stringstream declarations(body);
            for (std::string declaration; std::getline(declarations, declaration, ';');) {
                if (declaration.find('(') != std::string::npos || lastIdentifier(declaration).empty())
                    continue;
                if (namesSymbol(lastIdentifier(declaration)))
                    m_symbolMembers[text.substr(nameStart, nameEnd - nameStart)] = member;
                ++member;
            }
        }
    }

    void add(const std::vector<std::string>& found, const File& file) {
        for (const std::string& symbol : found)
            m_symbols.emplace(symbol, file.path.filename().string());
    }

    void collect(const File& file) {
        const std::string& text = file.text;
        for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
            const std::string name = identifierBefore(text, open);
            if (const auto places = m_symbolParameters.find(name); places != m_symbolParameters.end()) {
                const auto pieces = arguments(text, open + 1);
                for (const size_t place : places->second)
                    if (place < pieces.size())
                        add(literals(pieces[place]), file);
            }
            if (namesSymbol(name) || name.find("symbol") != std::string::npos) {
                // The body of a function named for its symbols: every literal it returns.
                const size_t end = closing(text, open + 1);
                const size_t body = text.find_first_not_of(" \nconst", end);
                if (body != std::string::npos && text[body] == '{')
                    add(literals(std::string_view(text).substr(body, closing(text, body + 1) - body)), file);
            }
        }
        std::stringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            for (size_t equals = line.find('='); equals != std::string::npos; equals = line.find('=', equals + 1)) {
                if (line.compare(equals, 2, "==") == 0 || (equals > 0 && std::string("=!<>").find(line[equals - 1]) != std::string::npos))
                    continue;
                if (namesSymbol(lastIdentifier(std::string_view(line).substr(0, equals))))
                    add(literals(std::string_view(line).substr(equals)), file);
            }
        }
        // "return {…}" from a function that returns a struct with a symbol member.
        for (const auto& [type, member] : m_symbolMembers) {
            for (size_t at = text.find(type + " "); at != std::string::npos; at = text.find(type + " ", at + 1)) {
                if (at > 0 && isIdentifier(text[at - 1]))
                    continue;
                const size_t open = text.find_first_of("(;{=", at);
                if (open == std::string::npos || text[open] != '(')
                    continue;
                const size_t body = text.find_first_not_of(" \nconst", closing(text, open + 1));
                if (body == std::string::npos || text[body] != '{')
                    continue;
                const std::string function = text.substr(body, closing(text, body + 1) - body);
                for (size_t ret = function.find("return {"); ret != std::string::npos;
                     ret = function.find("return {", ret + 1)) {
                    const auto pieces = arguments(function, ret + 8);
                    if (member < pieces.size())
                        add(literals(pieces[member]), file);
                }
            }
        }
    }

    std::vector<File> m_files;
    std::map<std::string, std::set<size_t>> m_symbolParameters{
        {"symbolIcon", {0}}, {"symbolPixmap", {0}}, {"symbolThemeName", {0}}};
    std::map<std::string, size_t> m_symbolMembers;
    std::map<std::string, std::string> m_symbols;
};

struct SymbolIconsTest : ::testing::Test {
    SymbolIconsTest() { apptest::ensureApplication(); }
    static const SymbolScan& scan() {
        static const SymbolScan scan{MIROVAN_SOURCE_FOLDER};
        return scan;
    }
};

TEST_F(SymbolIconsTest, TheScanFindsSymbolsPassedEachWay) {
    // Directly, by a helper's parameter, by assignment, by a table function and by a
    // returned struct: the ways the capture controls, the background tiles, the cue
    // templates and the device rows pass theirs.
    for (const char* symbol :
         {"pause", "flag", "trash", "record.circle", "pip.exit", "arrow.up.left.and.arrow.down.right",
          "rectangle.inset.filled.and.person.filled", "photo", "rectangle.3.group", "sparkles", "app.badge", "tv",
          "lock", "pin", "viewfinder", "text.viewfinder", "drop.fill"})
        EXPECT_TRUE(scan().symbols().contains(symbol)) << symbol;
    // The words around them are no symbols.
    for (const char* word : {"capture.mode", "inspector.tab", "secrets.json"})
        EXPECT_FALSE(scan().symbols().contains(word)) << word;
}

TEST_F(SymbolIconsTest, EverySymbolTheProgramPassesIsAnInstalledIcon) {
    ASSERT_GT(scan().symbols().size(), 60u);
    for (const auto& [symbol, file] : scan().symbols()) {
        SCOPED_TRACE(symbol + " (" + file + ")");
        const std::string_view theme = symbolThemeName(symbol);
        if (theme.empty()) {
            ADD_FAILURE() << "no entry in the symbol table";
            continue;
        }
        (void)symbolIcon(symbol);  // names the installed theme
        if (!QIcon::hasThemeIcon(QString::fromUtf8(theme.data(), qsizetype(theme.size())))) {
            ADD_FAILURE() << "the theme has no " << theme;
            continue;
        }
        // Drawn, in the colour asked for.
        const QImage drawn = symbolPixmap(symbol, 16, Qt::red).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(drawn.isNull());
        int inked = 0, offColour = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) > 128) {
                    ++inked;
                    offColour += qRed(drawn.pixel(x, y)) < 250 || qGreen(drawn.pixel(x, y)) > 5;
                }
        EXPECT_GT(inked, 4);
        EXPECT_EQ(offColour, 0);
    }
}

}  // namespace
}  // namespace mirovan
