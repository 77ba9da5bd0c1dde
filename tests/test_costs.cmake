# The suite's longest tests, with about how many seconds each takes on an unloaded core. CTest starts
# the costliest tests first, so a long test does not begin last and run alone at the end while the
# other cores wait. Once a build folder has run its suite, CTest's own timings of it
# (Testing/Temporary/CTestCostData.txt) take over; this list orders a fresh folder's first run.
# Read after the discovered tests (CMakeLists.txt); a name that no longer exists is ignored.
set_tests_properties(RealWindow.TheTestPlayerWinsTheFirstLevelInTheWindow PROPERTIES COST 175)
set_tests_properties(RealWindow.TheBattleIsFoughtWithinFortySecondsOnTheRealClock PROPERTIES COST 40)
set_tests_properties(
  ContentReload.AGoodEditRebuildsTheLevelABrokenOneKeepsTheOldContentPlayingAndTheNextGoodOneRecovers
  PROPERTIES COST 30)
set_tests_properties(ReplayWindow.ATwentySecondWindowRunReplaysToItsExactState PROPERTIES COST 21)
set_tests_properties(
  EveryPhase/PauseRestart.RebuildsTheLevelBeingPlayedOnce/Battle
  EveryPhase/PauseRestart.RebuildsTheLevelBeingPlayedOnce/WonBeforeCapture
  EveryPhase/PauseRestart.RebuildsTheLevelBeingPlayedOnce/CaptureRunning
  EveryPhase/PauseRestart.RebuildsTheLevelBeingPlayedOnce/Banner
  EveryPhase/PauseRestart.RebuildsTheLevelBeingPlayedOnce/WithinThreeSecondsOfAFall
  PROPERTIES COST 8)
set_tests_properties(WindowSound.TheWindowsBattleReachesTheSoundDevice PROPERTIES COST 5)
set_tests_properties(CueLevels.ThePlayersCuesAreHeardOverTheGunfire PROPERTIES COST 3)
