/*
 * Checks that requests to open a project are kept while no opener is attached and passed on once
 * there is one. attach() empties the queue into the opener in the order of asking, and later
 * requests go straight through without entering the queue.
 */
#include "services/SceneRequests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/ServiceFakes.h"

namespace mirovan {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace mirovan::apptest;

TEST(SceneRequestsTests, ProjectsAskedForBeforeTheOpenerWaitAndOpenInOrderWhenItAttaches) {
    SceneRequests requests;
    // The first project is asked for twice on purpose: repeats are neither merged nor moved, so it
    // is opened twice, before and after the second.
    for (const char* project : {"/p/1.mirovan", "/p/2.mirovan", "/p/1.mirovan"})
        requests.openEditor(project);
    EXPECT_THAT(requests.pendingProjects(), ElementsAre(std::filesystem::path("/p/1.mirovan"),
                                                        std::filesystem::path("/p/2.mirovan"),
                                                        std::filesystem::path("/p/1.mirovan")));

    RecordingSceneOpener scenes;
    requests.attach(scenes);
    EXPECT_THAT(requests.pendingProjects(), IsEmpty());
    requests.openEditor("/p/3.mirovan");
    EXPECT_THAT(scenes.editors, ElementsAre(std::filesystem::path("/p/1.mirovan"),
                                            std::filesystem::path("/p/2.mirovan"),
                                            std::filesystem::path("/p/1.mirovan"),
                                            std::filesystem::path("/p/3.mirovan")));
    EXPECT_THAT(requests.pendingProjects(), IsEmpty());
}

}  // namespace
}  // namespace mirovan
