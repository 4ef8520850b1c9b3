/*
 * Turns the installer's state and two caller flags into a plain value that a card can compare and
 * draw, without touching a widget. One chain of conditions picks the texts and a second picks the
 * buttons, and their order differs: a failed download outranks a load failure in the text, but the
 * load failure decides the buttons.
 */
#include "editor/inspector/SmartMaskCardState.h"

#include "editor/inspector/InspectorTexts.h"

namespace mirovan {

SmartMaskCardState SmartMaskCardState::of(const SmartMaskSetup& setup, bool hasReady, bool hasRetry) {
    using Kind = SmartMaskSetupPhase::Kind;
    const SmartMaskSetupPhase& phase = setup.phase().get();
    const bool installed = setup.isInstalled().get();
    const bool loadFailed = setup.loadFailed().get();
    const bool hasUpdate = setup.update().get().has_value();
    const std::string size = formatFileSize(setup.expectedBytes());
    SmartMaskCardState state;

    if (phase.kind == Kind::downloading) {
        state.title = "Downloading smart masks\u2026";
        state.detail = "You can keep editing; a plain mask works meanwhile.";
        state.progress = Progress::bar;
        // A total below 1 gives 0 and avoids dividing by zero; 13 of 52 bytes gives 0.25.
        state.fraction = phase.total < 1 ? 0 : double(phase.received) / double(phase.total);
        state.progressText = megabytesText(phase.received) + " of " + megabytesText(phase.total) + " MB";
    } else if (phase.kind == Kind::checking) {
        state.title = "Downloading smart masks\u2026";
        state.detail = "Checking the download\u2026";
        state.progress = Progress::busy;
    } else if (phase.kind == Kind::failed) {
        state.title = "Download didn't finish";
        // A failure without details falls back to the sentence of a default-constructed one.
        state.detail = phase.failure ? phase.failure->sentence() : SmartMaskDownloadFailure{}.sentence();
    } else if (loadFailed) {
        state.title = "Smart masks couldn't load";
        state.detail = "The model files on this computer may be damaged. Download them again, or try loading once more.";
    } else if (!installed) {
        state.title = "Download smart masks";
        state.detail = "Smart masks run on your computer. They need a one-time " + size +
                       " download. Until then, the mask is a plain frame you can drag.";
    } else if (hasUpdate) {
        state.title = "Smart mask update available";
        state.detail = "A newer version of the smart mask models is available. It's a " + size + " download.";
    } else {
        state.title = "Smart masks are ready";
        state.detail = "Pick the object to hide its exact shape.";
    }
    state.isWarning = phase.kind == Kind::failed || loadFailed;

    const bool failed = phase.kind == Kind::failed;
    if (phase.kind == Kind::downloading || phase.kind == Kind::checking) {
        state.buttons = {Button::cancel};
    } else if (loadFailed) {
        // Try Again needs something to run once the load failure is cleared, either a retry or the
        // ready action. With neither, Dismiss takes its place.
        state.buttons = {hasRetry || hasReady ? Button::tryAgain : Button::dismiss, Button::downloadAgain};
    } else if (!installed) {
        // A failed download only renames the button here; the card handles both by starting an
        // install.
        state.buttons = {failed ? Button::tryAgain : Button::download};
    } else if (hasUpdate) {
        state.buttons = {failed ? Button::tryAgain : Button::update};
        // An update doesn't block the installed models, so the ready action stays on offer beside
        // it.
        if (hasReady)
            state.buttons.push_back(Button::ready);
    } else if (hasReady) {
        state.buttons = {Button::ready};
    }
    return state;
}

}  // namespace mirovan
