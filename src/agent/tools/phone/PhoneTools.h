#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/server/MirovanMCPTools.h"
#include "agent/tools/phone/PhoneToolsHost.h"
#include "agent/server/TakeStep.h"
#include "agent/tools/phone/UIElement.h"
#include "platform/core/JSONValue.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// What the screen shows as elements, and where they were read from.
struct ScreenReading {
    static constexpr std::string_view fromLayout = "the app layout";
    static constexpr std::string_view fromText = "text recognition";

    std::vector<UIElement> elements;
    std::string_view source = fromText;
};

// The tools that drive the phone on the stage, record and replay takes. They keep no state
// of their own: the take and the target app live on `MirovanMCPTools`. Main thread only;
// every wait is on the main executor's steady clock.
class PhoneTools {
public:
    PhoneTools(MirovanMCPTools& tools, PhoneToolsHost& host, MainExecutor& main);

    // Installs the phone tools' handlers; `host` outlives `tools`.
    static void install(MirovanMCPTools& tools, PhoneToolsHost& host, MainExecutor& main);

    // Looking at the screen.
    std::optional<FrameSignature> currentSignature() const;
    // The layout of an Android phone, parsed on a worker; nothing when there is none.
    Task<std::optional<std::vector<UIElement>>> dumpLayout();
    Task<std::vector<UIElement>> readFrameText();
    Task<ScreenReading> readScreen();
    Task<bool> waitForText(std::string text, bool gone, Seconds timeout);
    Task<bool> waitForSettle(Seconds timeout);

    // Performing steps.
    Task<void> perform(TakeStep step);
    void touch(TouchPhase phase, Point point);
    Task<std::optional<UIElement>> findText(std::string text, int64_t index);
    // The point finally tapped: the centre, or above a recognised label that did not react.
    Task<Point> tapElement(UIElement element, int64_t holdMilliseconds);

    // The tools.
    Task<MCPToolResult> status(JSONValue arguments);
    Task<MCPToolResult> connectPhone(JSONValue arguments);
    Task<MCPToolResult> screenshot(JSONValue arguments);
    Task<MCPToolResult> uiElements(JSONValue arguments);
    Task<MCPToolResult> tap(JSONValue arguments);
    Task<MCPToolResult> tapText(JSONValue arguments);
    Task<MCPToolResult> swipe(JSONValue arguments);
    Task<MCPToolResult> typeText(JSONValue arguments);
    Task<MCPToolResult> press(JSONValue arguments);
    Task<MCPToolResult> wait(JSONValue arguments);
    Task<MCPToolResult> waitFor(JSONValue arguments);
    Task<MCPToolResult> openApp(JSONValue arguments);
    Task<MCPToolResult> restartApp(JSONValue arguments);
    Task<MCPToolResult> appLanguage(JSONValue arguments);
    Task<MCPToolResult> startRecording(JSONValue arguments);
    Task<MCPToolResult> stopRecording(JSONValue arguments);
    Task<MCPToolResult> startRehearsal(JSONValue arguments);
    Task<MCPToolResult> endRehearsal(JSONValue arguments);
    Task<MCPToolResult> mark(JSONValue arguments);
    Task<MCPToolResult> replayTake(JSONValue arguments);

    // The package restart_app and replay_take restart: the argument, the app opened last,
    // else the app on screen; nothing when none is known.
    Task<std::optional<std::string>> restartTarget(JSONValue arguments);
    // The refusal of a package the phone in use cannot take, or none.
    std::optional<MCPToolResult> packageRefusal(const std::string& package) const;

private:
    std::optional<Point> screenPoint(const JSONValue& arguments, std::string_view xKey, std::string_view yKey) const;
    void recordStep(const TakeStep& step);
    Task<void> pause(Seconds duration);
    Task<void> hold(Point point, int64_t milliseconds);
    Task<void> swipeAlong(Point from, Point to, int64_t milliseconds);
    Task<bool> textIsOnScreen(std::string text);
    // Polls `reached` every 0.1 s until it holds or `limit` has passed; its last answer.
    Task<bool> pollUntil(std::function<bool()> reached, Seconds limit);

    MirovanMCPTools& m_tools;
    PhoneToolsHost& m_host;
    MainExecutor& m_main;
};

}  // namespace mirovan
