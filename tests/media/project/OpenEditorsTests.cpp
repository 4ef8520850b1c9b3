#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/project/OpenEditors.h"

namespace mirovan {

// The real editor model lives in a layer above this one; the registry only holds
// pointers to it, so any type of that name will do here.
class EditorModel {
public:
    int id = 0;
};

namespace {

TEST(OpenEditorsTest, EverySpellingOfABundleFindsItsEditor) {
    test::TemporaryFolder folder;
    const auto bundle = folder / "Demo.mirovan";
    std::filesystem::create_directories(bundle);
    std::filesystem::create_directories(folder / "other");
    std::filesystem::create_directory_symlink(bundle, folder / "Link.mirovan");

    OpenEditors registry;
    auto editor = std::make_shared<EditorModel>();
    registry.registerEditor(bundle, editor);
    for (const auto& spelling : {bundle, folder / "Link.mirovan", folder / "other" / ".." / "Demo.mirovan",
                                 std::filesystem::path(bundle.string() + "/")})
        EXPECT_EQ(registry.editor(spelling), editor) << spelling;
    EXPECT_EQ(registry.editor(folder / "Other.mirovan"), nullptr);

    // Registering again replaces.
    auto second = std::make_shared<EditorModel>();
    registry.registerEditor(folder / "Link.mirovan", second);
    EXPECT_EQ(registry.editor(bundle), second);
}

TEST(OpenEditorsTest, AClosedEditorIsGoneWithoutRemoval) {
    test::TemporaryFolder folder;
    OpenEditors registry;
    auto editor = std::make_shared<EditorModel>();
    registry.registerEditor(folder / "Demo.mirovan", editor);
    editor.reset();
    EXPECT_EQ(registry.editor(folder / "Demo.mirovan"), nullptr);
}

}  // namespace
}  // namespace mirovan
