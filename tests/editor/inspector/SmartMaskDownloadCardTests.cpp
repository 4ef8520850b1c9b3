/*
 * Drives the download card over a fake installer, first through its address field and then through
 * the installer's states. The field passes its text to the installer when editing finishes, while
 * changes made on the installer are followed by `refresh()` before the card is read.
 */
#include "editor/inspector/SmartMaskDownloadCard.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "fakes/FakeSmartMaskSetup.h"
#include "fakes/TestApplication.h"

namespace mirovan {
namespace {

// The card is never shown in these tests, so `isVisible()` would be false for every label.
// `isVisibleTo` tells instead whether the label would appear if the card did. The text must match
// in full.
bool showsText(const QWidget& card, const QString& text) {
    for (const QLabel* label : card.findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(&card))
            return true;
    return false;
}

// The source of the models is asked for only while they are offered: a model server's
// address, which must be an https one, or a folder.
TEST(SmartMaskDownloadCard, TakesTheModelServersAddressOrAFolderWhileTheModelsAreOffered) {
    apptest::ensureApplication();
    FakeSmartMaskSetup setup;
    SmartMaskDownloadCard card(setup, std::nullopt, {}, {});
    card.refresh();
    EXPECT_TRUE(card.sourceRow().isVisibleTo(&card));
    EXPECT_EQ(card.folderButton().text(), QString::fromUtf8("Install from Folder\u2026"));

    card.serverField().setText(" http://models.example/ ");
    // `setText` doesn't emit `editingFinished`, so the test emits it to commit the address.
    emit card.serverField().editingFinished();
    // The spaces around the address are trimmed before it is stored.
    EXPECT_EQ(setup.serverAddress().get(), "http://models.example/");
    EXPECT_TRUE(showsText(card, "The address begins with https://."));
    card.serverField().setText("https://models.example/");
    emit card.serverField().editingFinished();
    EXPECT_EQ(setup.serverAddress().get(), "https://models.example/");
    EXPECT_FALSE(showsText(card, "The address begins with https://."));

    // Each row sets the phase and both flags, so no row depends on the one before. Installed
    // models hide the source row unless they failed to load, as then they may have to be fetched
    // again.
    const struct {
        SmartMaskSetupPhase phase;
        bool installed;
        bool loadFailed;
        bool asksForSource;
    } cases[] = {
        {{SmartMaskSetupPhase::Kind::checking}, false, false, false},
        {{SmartMaskSetupPhase::Kind::downloading, 10, 100}, false, false, false},
        {{SmartMaskSetupPhase::Kind::failed, 0, 0, SmartMaskDownloadFailure{}}, false, false, true},
        {{}, true, false, false},
        {{}, true, true, true},
    };
    for (const auto& c : cases) {
        setup.setPhase(c.phase);
        setup.setInstalled(c.installed);
        setup.setLoadFailed(c.loadFailed);
        card.refresh();
        EXPECT_EQ(card.sourceRow().isVisibleTo(&card), c.asksForSource) << card.state().title;
    }
    // An address named elsewhere shows once the field is not being edited.
    setup.setServerAddress("https://mirror.example/");
    card.refresh();
    EXPECT_EQ(card.serverField().text(), "https://mirror.example/");
}

}  // namespace
}  // namespace mirovan
