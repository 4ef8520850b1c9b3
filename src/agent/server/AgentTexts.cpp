/*
 * Holds the server's fixed wording and turns prompt arguments into numbered instructions. The tool
 * list, the prompt list and the server instructions are each built on first use and then handed
 * out by const reference. A prompt's render function looks its arguments up with valueOf, passes
 * the choices through the direction functions and sets the returned sentences between its steps.
 * The parts meet only through plain strings: tool names, argument keys and step numbers are
 * repeated across the texts with no check by the compiler, so renaming or renumbering one means
 * searching for the others.
 */
#include "agent/server/AgentTexts.h"

#include "agent/protocol/MCPSchema.h"
#include "model/look/MotionPreset.h"
#include "platform/core/TextScanning.h"

// Every text an agent reads from the server: the tool catalogue, the prompts and the
// instructions. They are the agents' vocabulary, so they change only on purpose.

namespace mirovan {
namespace {

// Tells a missing argument (nullopt) from one given as an empty string and leaves it to the caller
// to treat both alike. Values compares with std::less<>, so the lookup takes a string_view without
// building a key string. The result is a copy and does not depend on the map's lifetime.
std::optional<std::string> valueOf(const MCPPrompt::Values& values, std::string_view name) {
    const auto found = values.find(name);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

// Takes the range and the names from MotionPreset, so a new preset reaches the set_look schema
// with no edit here. With three presets the text would begin "Animated background 1-3: ", which
// tells the agent to count from 1.
std::string motionDescription() {
    return "Animated background 1-" + std::to_string(MotionPreset::all().size()) + ": " +
           MotionPreset::namesList() + ". Switches the background to motion";
}

// Spells out a style name the agent cannot know by itself. musicDirection adds it when the
// signature is asked for, and also when it is merely offered, since the user may then pick it and
// the agent needs the definition at hand.
constexpr std::string_view kSignature =
    "Mirovan signature means: a deep sub-bass pulse on the beat (a sine dropping from about "
    "95 to 50 Hz, short decay) with a syncopated push before beat 2, warm sustained strings "
    "(the GarageBand String Ensemble samples in /Library/Application "
    "Support/GarageBand/Instrument Library/Sampler/Sampler Files/String Ensemble when "
    "present, otherwise soft detuned saw pads) ducking under every pulse, quiet high-passed "
    "hi-hat ticks on sixteenths, an airy bell arpeggio over the chord tones growing toward "
    "the drop, a filtered noise riser into the drop, a soft distorted low impact with a "
    "shimmer on the drop downbeat, and gentle swooshes on camera moves. Minor key with a "
    "9th, for example Dm9, Bbmaj9, C, F, resolving on Dm. One shared reverb.";

// Opens with a space because it is appended directly behind the sentence from musicDirection. The
// order it asks for matters: music_grid supplies the tempo and bar roles to compose on, and
// add_music needs the finished file.
constexpr std::string_view kMusicTail =
    " Then call music_grid (pass drop if the key moment is not the default) and compose a "
    "fresh soundtrack in that direction on that grid (write and run a script, save an .m4a "
    "in a temporary folder) and call add_music with that file. Never reuse a track or synth "
    "patch from an earlier video, and keep tap accents subtle and part of the groove, not "
    "the same blip on every tap.";

// Each entry fills an MCPTool by position: name, description, input schema. The first two are both
// strings, so swapping them still compiles. In objectSchema the first list describes the arguments
// and the second names those a call must carry. schemaProperty gets only a type and a text, so
// ranges, defaults and allowed words are prose for the agent and not bounds in the schema.
std::vector<MCPTool> buildTools() {
    std::vector<MCPTool> tools;
    // Room for the 34 entries below, so the vector does not move them while it grows. The number
    // is only a hint: one entry more costs a reallocation and nothing else.
    tools.reserve(34);
    // The server instructions and the record_demo prompt both begin with this tool, and press
    // sends the agent back to it for the list of keys, because what can be done varies by phone.
    tools.push_back({"status",
                     "Which phone is connected and what you can do with it (tap, type, keys, how the screen "
                     "is read), screen size in device pixels, rehearsal, recording and export state. Call it "
                     "first.",
                     objectSchema({})});
    // One tool covers two requests, told apart by whether `phone` is present: without it the
    // answer is the list, with a name from that list it connects. That is why the required list is
    // empty.
    tools.push_back(
        {"connect_phone",
         "List the phones Mirovan can show (Android phones, iOS Simulators, iPhone Mirroring, a "
         "cabled iPhone) or connect one by name. Returns status once it streams.",
         objectSchema(
             {{"phone", schemaProperty("string", "Name from the list. Leave out to list the phones")}}, {})});
    // The unit has to be spelled out because the picture need not have the size of the screen. If
    // a screen 1080 pixels wide came back 540 wide, a button seen at x 200 would have to be tapped
    // at x 400.
    tools.push_back({"screenshot",
                     "Current phone screen as an image. Tap coordinates use device pixels, not image pixels.",
                     objectSchema({})});
    tools.push_back({"ui_elements",
                     "Buttons, texts and other visible elements on the phone screen with their center in "
                     "device pixels. On Android it reads the app layout; on iPhone and as a fallback it "
                     "recognizes the text on screen.",
                     objectSchema({})});
    // `index` counts from 1 with the best match first. Given one exact and one partial match,
    // leaving it out means the exact one and 2 means the partial one.
    tools.push_back(
        {"tap_text",
         "Tap the element showing this text or label, found with ui_elements. More reliable than "
         "coordinates. Exact matches win over partial ones.",
         objectSchema(
             {{"text", schemaProperty("string", "Text or label of the element, case does not matter")},
              {"index",
               schemaProperty("number",
                              "Which match to tap when several fit, 1 for the best one. Defaults to 1")},
              {"hold_ms", schemaProperty("number", "How long to keep the finger down, default 70")}},
             {"text"})});
    // A long press is no tool of its own but a tap with a larger hold_ms. The default of 70 is
    // also written in tap_text, so the two texts have to change together.
    tools.push_back(
        {"tap",
         "Tap the phone screen at a point in device pixels. Set hold_ms for a long press.",
         objectSchema({{"x", schemaProperty("number", "X in device pixels")},
                       {"y", schemaProperty("number", "Y in device pixels")},
                       {"hold_ms", schemaProperty("number", "How long to keep the finger down, default 70")}},
                      {"x", "y"})});
    // Both ends of the gesture are required; only its length has a default. Over the same distance
    // a shorter time is a faster finger: 1200 pixels in 400 ms is 3 pixels per ms, in 200 ms it is
    // 6.
    tools.push_back({"swipe",
                     "Drag a finger from one point to another, in device pixels. Use it to scroll or swipe "
                     "between pages.",
                     objectSchema({{"from_x", schemaProperty("number", "Start X")},
                                   {"from_y", schemaProperty("number", "Start Y")},
                                   {"to_x", schemaProperty("number", "End X")},
                                   {"to_y", schemaProperty("number", "End Y")},
                                   {"duration_ms", schemaProperty("number", "Gesture length, default 400")}},
                                  {"from_x", "from_y", "to_x", "to_y"})});
    // There is no argument for the target field. The text goes to whatever has the focus, hence
    // the request to tap first.
    tools.push_back({"type_text",
                     "Type text into the focused field on the phone. Tap the field first.",
                     objectSchema({{"text", schemaProperty("string", "Text to type")}}, {"text"})});
    // The keys are named both here and in the description of `key`, so a new one has to be added
    // to both. The type is a plain string, so the schema does not tell which keys the connected
    // phone has.
    tools.push_back(
        {"press",
         "Press a system key. Which keys work depends on the phone, status lists them: back "
         "(Android), home, recents, spotlight (iPhone Mirroring), enter, delete.",
         objectSchema({{"key", schemaProperty("string", "back, home, recents, spotlight, enter or delete")}},
                      {"key"})});
    // "system" is the value that ends the override. languagesDirection tells the agent to send it
    // after the last language, so the word must stay the same in both texts. Without `package` the
    // app on screen is meant, so the wanted app has to be in front before the call.
    tools.push_back(
        {"app_language",
         "Switch one app to another language without touching the rest of the phone. Android 13+ "
         "redraws the app in place and Mirovan switches it back on disconnect; on the iOS "
         "Simulator the app relaunches in that language.",
         objectSchema(
             {{"language",
               schemaProperty(
                   "string",
                   "BCP 47 tag such as en-US, uk-UA, de-DE, ja-JP, or \"system\" to follow the phone")},
              {"package",
               schemaProperty("string", "App package or iOS bundle ID, defaults to the app on screen")}},
             {"language"})});
    // `app` accepts a display name as well as an ID, while the `package` arguments of the other
    // tools ask for an ID. The record_demo prompt places this call before start_rehearsal, so that
    // the rehearsal begins with the app already on its start screen.
    tools.push_back(
        {"open_app",
         "Open an app by its name or package / bundle ID. Mirovan remembers it, so restart_app "
         "and replay_take restart the right app. On iPhone Mirroring it opens the app through "
         "Spotlight.",
         objectSchema(
             {{"app", schemaProperty("string", "App name like Reminders, or a package or bundle ID")}},
             {"app"})});
    tools.push_back(
        {"restart_app",
         "Close an app and open it again from its launcher screen, for a clean start before a "
         "take.",
         objectSchema(
             {{"package",
               schemaProperty("string", "App package or iOS bundle ID, defaults to the app on screen")}},
             {})});
    tools.push_back({"wait",
                     "Wait a fixed time, up to 10 seconds. Prefer wait_for.",
                     objectSchema({{"seconds", schemaProperty("number", "Seconds to wait")}}, {"seconds"})});
    // Nothing is required, because the arguments select the mode: {"text": "Done"} waits for the
    // text to show, adding "gone": true waits for it to vanish, and {} waits for the screen to
    // stand still. `gone` has a meaning only together with `text`.
    tools.push_back(
        {"wait_for",
         "Wait until a text appears (or disappears with gone), or with no text until the screen "
         "stops moving. Returns as soon as it happens, so it is faster and safer than wait.",
         objectSchema(
             {{"text",
               schemaProperty("string",
                              "Text to wait for. Leave out to wait for animations and loading to settle")},
              {"gone", schemaProperty("boolean", "Wait for the text to disappear instead")},
              {"timeout", schemaProperty("number", "Seconds to give up after, default 8, at most 20")}},
             {})});
    // Carries no time argument: the moment of the call is the moment marked. That is why the
    // prompt and the instructions ask for it right after a result appears, not at the end of the
    // scenario.
    tools.push_back({"mark",
                     "Flag the current moment as a result worth reading. While recording it adds a marker "
                     "that scenes, zooms and the music build on; during a rehearsal the replayed take holds "
                     "on it and marks it.",
                     objectSchema({})});
    // Seven calls are named as remembered steps. wait, open_app and restart_app are not among
    // them, which is one more reason for the prompt to ask for wait_for after each step that loads
    // or animates.
    tools.push_back(
        {"start_rehearsal",
         "Start rehearsing a demo: from now on every tap, tap_text, swipe, type_text, press, "
         "wait_for and mark is remembered, nothing is recorded. Bring the app to its start screen "
         "first. Then call replay_take.",
         objectSchema({})});
    // The order is the point of this tool. Undoing things while the rehearsal still runs would add
    // the cleanup taps to the take; after this call the agent can delete what it created without
    // those taps being replayed.
    tools.push_back({"end_rehearsal",
                     "Stop remembering steps but keep the rehearsal for replay_take. Use it to undo what the "
                     "rehearsal changed in the app (delete items it created, sign out) so the take starts "
                     "from the same state.",
                     objectSchema({})});
    // Covers the whole recording, so start_recording and stop_recording are not wrapped around it.
    // `restart_app` is a boolean argument here and a separate tool above. Repeating the call after
    // app_language is what lets languagesDirection get by with a single rehearsal.
    tools.push_back(
        {"replay_take",
         "Record a clean take of the rehearsed steps: restart the app, start recording, perform "
         "every step at a presenter's pace (waiting for the screen to settle, holding on marked "
         "results), stop and return the project. Can be called again, for example after "
         "app_language, to record the same take in another language.",
         objectSchema(
             {{"restart_app",
               schemaProperty("boolean",
                              "Restart the app before recording so the take starts clean. Defaults to true")},
              {"package",
               schemaProperty("string",
                              "App package or iOS bundle ID to restart, defaults to the app on screen")}},
             {})});
    // Begins the route by hand. The record_demo prompt falls back on this and stop_recording when
    // the device cannot be driven and the user has to perform the steps.
    tools.push_back({"start_recording",
                     "Start recording the stage into a new editable project. Honors the countdown setting.",
                     objectSchema({})});
    // The returned path fits the `project_path` arguments below. Leaving those out means the last
    // recording, so the path matters as soon as there are several takes to edit.
    tools.push_back({"stop_recording", "Stop the recording and return the project path.", objectSchema({})});
    // Both prompts place this ahead of scenes and the music tools, because trimming and speeding
    // up pauses shift the times of the edit that later calls rely on.
    tools.push_back(
        {"polish",
         "Make a recording watchable: trim the wait before the first action and after the last, "
         "speed up pauses, remove automatic zooms and set the video format. Then call scenes and "
         "set_zooms to place zooms where they help.",
         objectSchema(
             {{"project_path", schemaProperty("string", "Project to polish, defaults to the last recording")},
              {"format",
               schemaProperty(
                   "string",
                   "9:16, 1:1, 16:9 or 4:3. Defaults to 9:16 when the project has no fixed format")}},
             {})});
    // The action numbers shown here are the ones set_zooms, set_captions and set_masks take. They
    // count from 1 and come ten to a call, so a recording of 23 actions needs three calls, with
    // from_action 1, 11 and 21.
    tools.push_back(
        {"scenes",
         "Storyboard of a recording: for every action (tap, long press, swipe) the screen right "
         "before it with the touch point marked, plus the final screen and any marked moments. "
         "Shows 10 actions per call. Call it after polish to decide where zooms and captions help.",
         objectSchema({{"project_path", schemaProperty("string", "Project, defaults to the last recording")},
                       {"from_action", schemaProperty("number", "First action to show, defaults to 1")}},
                      {})});
    // The call replaces the whole set, so changing one zoom means sending them all again. `zooms`
    // is required to make clearing explicit: an empty array removes every zoom, while a call
    // without the key does not fit the schema. Taps 3 to 5 on a keypad take one entry with
    // first_action 3 and last_action 5; without last_action it covers tap 3 alone. `establishes`
    // depends on `holds_result`, and only its description says so.
    tools.push_back(
        {"set_zooms",
         "Replace the project's zooms. A zoom frames the element the viewer must see while it "
         "gets used: the camera pushes in about a second before first_action, so the viewer sees "
         "what is about to be tapped, and lets go as the tap lands. For a run of taps in one area "
         "(tabs, a segmented control, a keypad) give first_action and last_action: one zoom "
         "covers them and the camera moves from tap to tap. The camera centers on the touch "
         "point; the region only sets how close it gets (at least 1.75x). Set holds_result when "
         "the result of the last tap is what the viewer should read (a total, a chart that "
         "changes, a toggled state): after the tap the camera glides to the region and stays up "
         "to 2.5 s. When that tap opens a new screen or tab, also set establishes so the viewer "
         "sees the whole new screen before the camera dives into the detail. Region is in device "
         "pixels: with holds_result it is where the result appears, otherwise the area around the "
         "tapped element; it also sets how close the camera gets. Zoom only where details are too "
         "small to follow in the full view; leave navigation and scrolling wide. 0 to 3 zooms per "
         "video is typical; an empty list removes all zooms.",
         objectSchema(
             {{"zooms",
               arraySchemaProperty(
                   "Zooms to apply",
                   objectSchema(
                       {{"first_action", schemaProperty("number", "Action number from scenes")},
                        {"last_action",
                         schemaProperty("number",
                                        "Last action of a run in the same area, defaults to first_action")},
                        {"holds_result",
                         schemaProperty(
                             "boolean",
                             "After the last tap, glide to the region and hold so the result can be read")},
                        {"establishes",
                         schemaProperty(
                             "boolean",
                             "With holds_result: when the last tap opens a new screen or tab, let go on the "
                             "tap, show "
                             "the whole new screen for about a second, then push in on the region")},
                        {"follows_taps",
                         schemaProperty("boolean",
                                        "Default true. Set false to keep the camera on the region for the "
                                        "whole run, when the "
                                        "buttons are big and what matters is what changes elsewhere (a "
                                        "counter, a list growing)")},
                        {"x", schemaProperty("number", "Region left in device pixels")},
                        {"y", schemaProperty("number", "Region top in device pixels")},
                        {"width", schemaProperty("number", "Region width in device pixels")},
                        {"height", schemaProperty("number", "Region height in device pixels")}},
                       {"first_action", "x", "y", "width", "height"}))},
              {"project_path", schemaProperty("string", "Project, defaults to the last recording")}},
             {"zooms"})});
    // Returns a brief, not a track. It lists taps, zooms and cuts with their times, so both
    // prompts call it after set_zooms; zooms moved later would leave the brief out of date.
    tools.push_back(
        {"music_prompt",
         "A brief for generating a soundtrack that fits this edit: exact length, taps, zooms and "
         "cuts with timestamps. Generate the track from it yourself (for example with a Swift "
         "script using AVFoundation), save it as .m4a, then call add_music.",
         objectSchema({{"project_path", schemaProperty("string", "Project, defaults to the last recording")}},
                      {})});
    // In a 60-second edit the default drop is the last tap between second 21 (35%) and second 48
    // (80%). A key tap at second 50 falls outside that span and has to be passed as `drop`;
    // kMusicTail reminds the agent of this.
    tools.push_back(
        {"music_grid",
         "A musical grid for this edit: tempo chosen so the drop lands on a downbeat, the role of "
         "every bar (intro, groove, build, drop, outro) and where each tap, zoom and cut falls on "
         "the grid. Compose on it so the soundtrack plays as one piece.",
         objectSchema(
             {{"project_path", schemaProperty("string", "Project, defaults to the last recording")},
              {"drop",
               schemaProperty(
                   "number",
                   "Seconds in the edit where the music should peak, usually the key action. Defaults to "
                   "the last tap between 35% and 80% of the video")}},
             {})});
    // The path has to be absolute because the server need not share the agent's working directory.
    // The .m4a that kMusicTail asks for is one of the listed types.
    tools.push_back(
        {"add_music",
         "Put an audio file under the project as its music track. It fades in and out.",
         objectSchema(
             {{"file_path", schemaProperty("string", "Absolute path to an .m4a, .mp3, .wav or .aiff file")},
              {"project_path", schemaProperty("string", "Project, defaults to the last recording")}},
             {"file_path"})});
    // The 45 seconds limit the wait, not the render. A render of 100 seconds has this call return
    // with progress at 45, a first export_status at 90 and a second one with the path at 100. The
    // same figure stands in export_status, so both texts have to agree.
    tools.push_back(
        {"export",
         "Render a project to a video file with its zooms, touch rings, captions, music and look. "
         "Waits up to 45 seconds; for longer renders it reports progress and export_status keeps "
         "waiting. Returns the file path.",
         objectSchema(
             {{"project_path", schemaProperty("string", "Project to export, defaults to the last recording")},
              {"resolution",
               schemaProperty("string",
                              "1080p, 1440p or 2160p for the short side. Defaults to the export setting, at "
                              "least 1080p")},
              {"format",
               schemaProperty(
                   "string",
                   "hevc for the best quality 10-bit .mov or h264 for a compatible .mp4. Defaults to the "
                   "export setting")}},
             {})});
    tools.push_back(
        {"export_status",
         "Progress of the running export. Waits up to 45 seconds for it to finish and returns the "
         "file path when done.",
         objectSchema({})});
    // An argument left out means no change, so nothing is required. `gradient`, `motion` and
    // `ambient` also switch the kind of background: {"motion": 2} is enough without `background`.
    // The motion range comes from motionDescription(), while the gradient range is written by hand
    // and has to be edited along with its presets.
    tools.push_back(
        {"set_look",
         "Change how a project looks in its export: background, phone size, shadow, touches, "
         "camera feel, zoom depth, phone entrance. Pass only what should change.",
         objectSchema(
             {{"project_path", schemaProperty("string", "Project, defaults to the last recording")},
              {"background",
               schemaProperty(
                   "string",
                   "wallpaper, gradient, motion (animated), color or ambient (colors sampled from the phone "
                   "screen)")},
              {"gradient",
               schemaProperty("number", "Gradient preset 1-17, switches the background to gradient")},
              {"motion", schemaProperty("number", motionDescription())},
              {"color",
               schemaProperty("string",
                              "Hex color for the color background and the ambient base, like #101014")},
              {"ambient", schemaProperty("string", "glow or fill, switches the background to ambient")},
              {"background_blur", schemaProperty("number", "Blur of the wallpaper, 0-40")},
              {"phone_size", schemaProperty("number", "Phone height share of the frame, 0.5-0.95")},
              {"shadow", schemaProperty("number", "Phone shadow, 0-1")},
              {"touch_style", schemaProperty("string", "ring, soft, glow or dot")},
              {"touch_color",
               schemaProperty("string", "Hex color of touches; otherwise they adapt to the screen")},
              {"shows_touches", schemaProperty("boolean", "Show touches in the video")},
              {"camera_feel", schemaProperty("string", "cinematic, balanced or snappy camera moves")},
              {"zoom_depth", schemaProperty("number", "How close automatic zooms get, 1.3-3")},
              {"entrance",
               schemaProperty("string", "How the phone enters at the start: blurRise, blurZoom or fly")}},
             {})});
    // Only `text` is required of a caption, because it can be timed in two ways. {"text": "Pick a
    // habit", "action": 2} appears just before action 2 and stays 2.5 seconds; with start 3 and
    // end 5.5 it lasts as long but at a fixed time. As with zooms, the list replaces the old one
    // and must be present even to clear it.
    tools.push_back(
        {"set_captions",
         "Replace the project's captions: short lines on screen that tell the story step by step "
         "(\"Pick a habit\", \"Track your streak\"). Anchor each one to an action number from scenes "
         "or give start and end in seconds of the edit. Keep them short and few. An empty list "
         "removes all captions.",
         objectSchema(
             {{"project_path", schemaProperty("string", "Project, defaults to the last recording")},
              {"captions",
               arraySchemaProperty(
                   "Captions in order",
                   objectSchema(
                       {{"text", schemaProperty("string", "Caption text, a few words")},
                        {"action",
                         schemaProperty("number",
                                        "Action number from scenes; the caption appears just before it")},
                        {"seconds", schemaProperty("number", "With action: how long it stays, default 2.5")},
                        {"start", schemaProperty("number", "Without action: start in seconds of the edit")},
                        {"end", schemaProperty("number", "Without action: end in seconds of the edit")}},
                       {"text"}))},
              {"style", schemaProperty("string", "box, light, outline, shadow or karaoke")},
              {"animation", schemaProperty("string", "none, fade, pop, rise or words")},
              {"position", schemaProperty("number", "Height from the bottom of the frame, 0.06-0.94")}},
             {"captions"})});
    // The inner required list is empty because a mask is given either by text or by region, so
    // neither can be demanded of every entry; the words "Without text" tell the agent which fields
    // belong together. Replacing is the default, so adding a mask to existing ones takes
    // "replace": false.
    tools.push_back(
        {"set_masks",
         "Hide or highlight parts of the screen in a project: blur, pixelate or redact private "
         "data (emails, names, numbers, keys), or highlight what matters. Give text to find it on "
         "every frame with text recognition and cover it wherever it shows, or a region in device "
         "pixels for the whole video, a run of actions or a time range. Replaces the masks unless "
         "replace is false.",
         objectSchema(
             {{"project_path", schemaProperty("string", "Project, defaults to the last recording")},
              {"replace",
               schemaProperty("boolean", "Replace existing masks, default true. False adds to them")},
              {"masks",
               arraySchemaProperty(
                   "Masks to apply",
                   objectSchema(
                       {{"text",
                         schemaProperty("string",
                                        "Text to find and cover wherever it appears, like an email address")},
                        {"x", schemaProperty("number", "Without text: region left in device pixels")},
                        {"y", schemaProperty("number", "Without text: region top in device pixels")},
                        {"width", schemaProperty("number", "Without text: region width in device pixels")},
                        {"height", schemaProperty("number", "Without text: region height in device pixels")},
                        {"first_action",
                         schemaProperty("number", "Show the region mask around this action from scenes")},
                        {"last_action",
                         schemaProperty("number", "Until this action, defaults to first_action")},
                        {"start", schemaProperty("number", "Or start in seconds of the edit")},
                        {"end",
                         schemaProperty("number",
                                        "Or end in seconds of the edit. Without timing the mask covers the "
                                        "whole video")},
                        {"style", schemaProperty("string", "blur (default), pixelate, redact or highlight")},
                        {"strength", schemaProperty("number", "0-1, default 0.6")},
                        {"transition", schemaProperty("string", "none, fade or grow")}},
                       {}))}},
             {"masks"})});
    // Neither prompt calls for this tool; it is there for users who want to watch or adjust. The
    // tools that act live are listed by hand, so a new editing tool has to be added to the
    // sentence.
    tools.push_back(
        {"open_editor",
         "Open a project in the Mirovan editor so the user can watch and adjust. While it is "
         "open, polish, set_zooms, set_captions, set_masks, set_look and add_music change it live "
         "and each change can be undone there.",
         objectSchema({{"project_path", schemaProperty("string", "Project, defaults to the last recording")}},
                      {})});
    // `video_path` is the file that export returns, not a project path. `target` is required as
    // well, since no default size is offered.
    tools.push_back(
        {"compress",
         "Save a smaller 10-bit HEVC .mp4 copy of an exported video next to it. Returns the new "
         "file path and size.",
         objectSchema(
             {{"video_path", schemaProperty("string", "Exported video to compress")},
              {"target",
               schemaProperty(
                   "string",
                   "half (same size frame, half the bitrate), sharing (up to 1080p), or a limit like 10mb, "
                   "25mb, 50mb")}},
             {"video_path", "target"})});
    // A second way into the editing tools, beside recording. Here `video_path` means a raw screen
    // recording, unlike in compress, and `open_editor` is a flag that shares its name with a tool.
    tools.push_back(
        {"import_video",
         "Turn a screen recording made on a phone (.mp4 or .mov) into a Mirovan project in a "
         "device frame, with zooms suggested from what changes on screen. Returns the project "
         "path for polish, set_zooms and export.",
         objectSchema({{"video_path", schemaProperty("string", "Screen recording to import")},
                       {"suggest_zooms",
                        schemaProperty("boolean", "Suggest zooms from screen changes. Defaults to true")},
                       {"open_editor",
                        schemaProperty("boolean", "Open the project in the editor. Defaults to false")}},
                      {"video_path"})});
    return tools;
}

}  // namespace

// Gives the extra paragraph for several languages, or an empty string when the argument is missing
// or blank. Its step numbers are those of renderRecordDemo: 2 opens the app, 6-9 run from polish
// to export. Renumbering there means changing them here. Trimming serves only the test; the list
// goes into the text as typed.
std::string languagesDirection(const std::optional<std::string>& languages) {
    if (!languages || trimmedBlanks(*languages).empty())
        return {};
    // With "en-US, de-DE" the agent rehearses and records in en-US, then for de-DE only switches,
    // replays and repeats steps 6-9. The last call, with system, takes the app out of the final
    // language.
    return "Make one video per app language: " + *languages +
           ". Call app_language with the first language and restart_app before step 2, and rehearse "
           "once in it. For every other language call app_language, then replay_take, then run "
           "steps 6-9 for that take. Write the music once, for the first take, and reuse its style "
           "for the rest. When every language is done, call app_language with system.";
}

// States the given format or hands the choice to the user: "1:1" becomes "Format: 1:1.", a missing
// or blank value becomes the question. The value is not compared with the known ratios, so the
// agent reads it as typed.
std::string formatDirection(const std::optional<std::string>& format) {
    if (format && !trimmedBlanks(*format).empty())
        return "Format: " + *format + ".";
    // Asking the agent to wait matters because polish has a default of its own: without an answer,
    // a project with no fixed format would simply become 9:16.
    return "Before anything else, ask me which format I need and wait for the answer: 9:16 for "
           "Reels, Shorts and stories, 1:1 for X, Telegram and Instagram feeds, 16:9 for YouTube, "
           "websites and Product Hunt, or several of them from one edit (repeat polish and "
           "set_zooms per format, the music stays the same).";
}

// Returns the end of a sentence that the callers begin with "Music direction: ", hence the
// lower-case openings. Each result closes with a full stop so that more text can follow.
std::string musicDirection(const std::optional<std::string>& music) {
    // A missing argument becomes an empty string and so shares the branch for a blank one.
    // Trimming and lower-casing let " Auto " match "auto", and they also shape a free style:
    // "Lo-Fi Chill" reaches the agent as "lo-fi chill."
    const std::string style = music ? asciiLowerCased(trimmedBlanks(*music)) : std::string();
    if (style.empty())
        return "before composing, offer me 3-4 directions that fit this video and app (always include "
               "Mirovan signature, plus others such as upbeat electronic, lo-fi chill, minimal piano or "
               "ambient, warm acoustic, funky groove, cinematic build, retro synthwave, or sound design "
               "only with whooshes and UI sounds), each with mood, tempo, instruments and one line on "
               "why it fits, plus a no music option. Ask me to pick one and wait for my answer. " +
               std::string(kSignature);
    // The conversion of kSignature is needed because std::string has no operator+ for a
    // string_view in C++20.
    if (style == "signature" || style == "mirovan signature")
        return "Mirovan signature. " + std::string(kSignature);
    // The keywords have to be tested before the last return, which would pass the word "auto" on
    // as if it were the name of a style.
    if (style == "auto")
        return "pick the direction that fits this video and app best yourself and tell me what you "
               "picked.";
    if (style == "none")
        return "no music; skip music_prompt and add_music.";
    return style + ".";
}

// Appends the pieces in reading order and uses nothing but `values` and constants, so equal
// arguments give equal text, as MCPPrompt::render requires. The step numbers are typed into the
// literals, so inserting a step means renumbering the later ones by hand.
std::string renderRecordDemo(const MCPPrompt::Values& values) {
    std::string text =
        "Use the Mirovan tools to record a demo video of this scenario on the connected phone: ";
    // value_or turns a missing scenario into an empty one, where value() would throw; the sentence
    // then ends after its colon. The isRequired flag set in allAgentPrompts is a declaration and
    // is not tested here.
    text += valueOf(values, "scenario").value_or("");
    text += "\n";
    // Stands between one line break and two. With languages given, their paragraph starts on its
    // own line and one blank line separates it from step 1; without them, two blank lines remain.
    text += languagesDirection(valueOf(values, "languages"));
    text += "\n\n";
    text +=
        "1. Call status. If no phone is connected, call connect_phone to list the phones and "
        "connect the right one (ask me if several fit). If none can be connected or the stage is "
        "hidden, stop and tell me what to fix. ";
    // Continues step 1 on the same line, so the literal before it ends in a space and the next one
    // opens with the line break for step 2. Placed here, the format is settled before the app is
    // opened, long before polish needs it in step 6.
    text += formatDirection(valueOf(values, "format"));
    // Each step leaves behind what the next one needs. Step 3 ends with cleanup so that the
    // restart in step 4 meets the app as the rehearsal did, step 6 settles the edit before step 7
    // reads it, and the zooms are set before the music brief in step 8 lists them.
    text +=
        "\n"
        "2. Open the app with open_app and bring it to the screen where the story starts "
        "(screenshot, ui_elements).\n"
        "3. Call start_rehearsal, then perform the scenario: prefer tap_text, use wait_for after "
        "every step that loads or animates, and call mark right after each result the viewer "
        "should read. Check the screen as you go; if a step goes wrong, restart_app and "
        "start_rehearsal again. When done, call end_rehearsal and undo what the rehearsal "
        "created in the app, so the take starts from the same state.\n"
        "4. Call replay_take. It restarts the app and records a clean take of your rehearsal at "
        "a presenter's pace. If the device cannot be driven (status says so), ask me to perform "
        "the steps instead and use start_recording and stop_recording.\n"
        "5. If the take looks wrong in scenes, fix the rehearsal and replay again.\n"
        "6. Call polish with the chosen format.\n"
        "7. Call scenes and read the actions like an editor: what is the story of each tap, and "
        "what must the viewer see to follow it? Zoom onto the element about to be tapped when it "
        "is small (the camera arrives before the tap and lets go as it lands), cover a run of "
        "taps in one area with one zoom, and hold on a result only when it is what the viewer "
        "should read; marked moments are good candidates. When a tap opens a new screen or tab, "
        "let the viewer see it whole first (establishes) before zooming into a detail. Then call "
        "set_zooms. Leave navigation, loading and scrolling wide. If the story needs words, add "
        "2-4 short captions with set_captions.\n"
        "8. Call music_prompt. Music direction: ";
    ;
    // Completes the open line of step 8. With "Upbeat electronic" it reads "Music direction:
    // upbeat electronic. Then call music_grid", the second sentence coming from kMusicTail.
    text += musicDirection(valueOf(values, "music"));
    text += kMusicTail;
    text +=
        "\n"
        "9. Call export and tell me the video path, its length and anything that went wrong.";
    return text;
}

// For a recording that already exists, so it has no phone or rehearsal steps and reads only the
// format and the music. Its steps are numbered 1 to 4 on their own; languagesDirection quotes the
// numbers of the other prompt and would point to the wrong steps here.
std::string renderPolish(const MCPPrompt::Values& values) {
    std::string text = "Use the Mirovan tools to finish the last recording. ";
    // Goes ahead of step 1 because polish, the first call, already needs the format.
    text += formatDirection(valueOf(values, "format"));
    text +=
        "\n"
        "1. Call polish with the chosen format.\n"
        "2. Call scenes and read the actions like an editor: zoom onto small elements right "
        "before they get tapped, cover a run of taps in one area with one zoom, hold on a result "
        "only when it should be read, and show a new screen or tab whole (establishes) before "
        "zooming into a detail. Then call set_zooms.\n"
        "3. Call music_prompt. Music direction: ";
    ;
    text += musicDirection(valueOf(values, "music"));
    text += kMusicTail;
    text +=
        "\n"
        "4. Call export and tell me the video path and its length.";
    return text;
}

// Building on the first call keeps MotionPreset out of static initialization, unless a caller runs
// there itself. Later calls return the same vector, so references to its entries stay valid until
// static objects are destroyed. If building throws, the next call tries again.
const std::vector<MCPTool>& allAgentTools() {
    static const std::vector<MCPTool> tools = buildTools();  // thread-safe once-only init
    return tools;
}

// Pairs each prompt's declared arguments with the function that reads them. The render functions
// keep no state, so calls from several threads do not disturb one another.
const std::vector<MCPPrompt>& allAgentPrompts() {
    static const std::vector<MCPPrompt> prompts = [] {
        // One definition serves both prompts, so their wording cannot drift apart; each argument
        // list gets its own copy. Leaving the value empty leads to the question in
        // formatDirection.
        const MCPPrompt::Argument format{"format", "9:16, 1:1, 16:9 or 4:3. Leave empty to be asked", false};
        const MCPPrompt::Argument music{"music",
                                        "Soundtrack style, \"auto\" to let the agent pick, or \"none\". "
                                        "Leave empty to choose from suggestions",
                                        false};
        // The argument names must equal the keys the render function passes to valueOf. A misspelt
        // one raises no error: the lookup finds nothing, and what the user typed is dropped as if
        // the field had been left empty.
        return std::vector<MCPPrompt>{
            {"record_demo",
             "Record a polished demo video of a phone app with music",
             {{"scenario", "What to show, for example: create a habit called Read in the Habits app", true},
              format,
              music,
              {"languages",
               "Record the same demo in several app languages, for example: en-US, uk-UA, de-DE",
               false}},
             renderRecordDemo},
            {"polish",
             "Polish the last recording, add generated music and export it",
             {format, music},
             renderPolish},
        };
    }();
    return prompts;
}

// Repeats the tool names in their order of use, so a renamed tool has to be changed here as well.
// The "music" step is shorthand, as no tool has that name; the prompts spell it out as
// music_prompt, music_grid and add_music. The arrows are not ASCII, so the literal has to be
// compiled as UTF-8, the encoding JSON messages travel in.
const std::string& agentServerInstructions() {
    static const std::string instructions =
        "Mirovan shows a phone on a stage (an Android phone, the iOS Simulator, or an iPhone "
        "through iPhone Mirroring), records it as an editable project and exports polished "
        "videos.\n"
        "Start with status (connect_phone if no phone is connected): it tells which phone is "
        "connected and what you can do with it (tap, type, which keys, how the screen is read). "
        "A cabled iPhone only shows its screen; it cannot be driven.\n"
        "Best flow: status → open_app → start_rehearsal → drive the phone to perform the "
        "scenario (tap_text, tap, swipe, type_text, press, wait_for; call mark right after a "
        "result worth reading) → replay_take, which restarts the app and records a clean take at "
        "a presenter's pace → polish → scenes → set_zooms → set_captions and set_look if useful "
        "→ music → export.\n"
        "You can also record by hand with start_recording and stop_recording around your own "
        "actions.\n"
        "Coordinates are device pixels of the phone screen (status reports the size). Prefer "
        "tap_text over coordinates. Use wait_for instead of fixed waits. Keep the Mirovan stage "
        "window open so taps show touch rings.";
    ;
    return instructions;
}

}  // namespace mirovan
