# The slowest test programs with their seconds in one run of the sanitizer pass's tests (ctest -j2
# on two cores of the busy development machine, docs/BUILD.md). ctest starts the tests of the
# highest cost first; on a fresh build folder it has no timings of its own and starts them in the
# order they were declared, so that a program of minutes declared late would run on alone at the
# end of the run. Only the order comes from these figures: after a run ctest keeps its own.
set(ORMEL_TEST_COSTS
  test_race_replay 494
  test_play_through_languages 180
  test_player_game_bundle 155
  test_play_through 150
  test_player_game_bundle_tablet 144
  test_fuzz_network_packet_corpus 143
  test_game_online 142
  test_fuzz_cup_replies_corpus 138
  test_play_through_arabic 135
  test_game_race 106
  test_game_frontend_hubmenu 93
  test_game_frontend 86
  test_fuzz_tournament_replies_corpus 77
  test_fuzz_shader_text_corpus 77
  test_player_scene_results 71
  test_fuzz_particle_system_corpus 61
  test_player_screenshot 56
  test_fuzz_corpus 51
  test_fuzz_animation_clip_corpus 50
  test_engine_shutdown 49
  test_player_scene_tutorial 48
  test_fuzz_font_corpus 48
  test_player_scene_hud 45
  test_race_scene 41
  test_scene 37
  test_fuzz_online_popups_corpus 35
  test_player_scene_hud_wheel 33
  test_game_garage 33)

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
