#pragma once
// What Save the World's career buttons call: each pushes its screen on the
// application's screen stack and returns it (null without a stack).
class Context;
class GlobalGame;

Context* openCareerMedals(GlobalGame& app);
Context* openCareerStatistics(GlobalGame& app);
Context* openCareerUnlockables(GlobalGame& app);
