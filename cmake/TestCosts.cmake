# The slowest test programs, each with its seconds under the sanitizers on two cores (docs/BUILD.md,
# "Test programs that take longer than 20 seconds"). ctest starts the tests of the highest cost
# first; on a fresh build folder it has no timings of its own and would start them in the order
# they were declared, so that a program of minutes declared late ran on alone at the end of the
# run. Only the order comes from these figures: after a run ctest keeps timings of its own.
set(ORMEL_TEST_COSTS
  test_race_replay 245
  test_game_online 97
  test_player_game_bundle_tablet 85
  test_player_game_bundle 64
  test_game_race 55
  test_player_screenshot 52
  test_game_frontend_hubmenu 49
  test_player_scene_tutorial 41
  test_player_scene_results 38
  test_game_frontend 36
  test_race_scene 33
  test_engine_shutdown 33
  test_player_run 33
  test_player_scene_hud 28
  test_scene 22)

# Gives the test of this folder its cost when it is one of the list.
function(ormel_test_apply_cost name)
  list(FIND ORMEL_TEST_COSTS ${name} at)
  if(NOT at EQUAL -1)
    math(EXPR at "${at} + 1")
    list(GET ORMEL_TEST_COSTS ${at} cost)
    set_tests_properties(${name} PROPERTIES COST ${cost})
    set_property(GLOBAL APPEND PROPERTY ORMEL_TESTS_WITH_COST ${name})
  endif()
endfunction()

# A test of the list that no longer exists (renamed, folded into another) is named, so that the
# list is mended rather than silently ordering nothing.
function(ormel_check_test_costs)
  get_property(applied GLOBAL PROPERTY ORMEL_TESTS_WITH_COST)
  set(names ${ORMEL_TEST_COSTS})
  while(names)
    list(POP_FRONT names name cost)
    if(NOT name IN_LIST applied)
      message(WARNING "cmake/TestCosts.cmake names ${name}, which is not a test")
    endif()
  endwhile()
endfunction()
