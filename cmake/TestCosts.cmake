# The slowest test programs with their seconds in one run of the sanitizer pass's tests (four
# programs side by side on two cores of the busy development machine, as tools/test.sh runs them
# there; docs/BUILD.md). ctest starts the tests of the highest cost first; on a fresh build folder
# it has no timings of its own and starts them in the order they were declared, so that a program
# of seconds declared late would run on alone at the end of the run. The programs that mostly
# wait (the network kit's time-outs, the game servers' replies, the player pacing its frames) are
# here by their wall time too: started early, their waits overlap the others' work. Only the
# order comes from these figures: after a run ctest keeps its own.
set(ORMEL_TEST_COSTS
  test_play_through_languages 157
  test_race_replay 111
  test_player_game_bundle 106
  test_play_through 91
  test_play_through_arabic 80
  test_player_game_bundle_tablet 64
  test_engine_shutdown 47
  test_fuzz_network_packet_corpus 45
  test_player_run 36
  test_player_screenshot 34
  test_fuzz_corpus 29
  test_scene 20
  test_fuzz_shader_text_corpus 20
  test_game_online 19
  test_game_race 18
  test_player_scene_results 17
  test_fuzz_cup_replies_corpus 16
  test_tool_databuilder_folders 15
  test_fuzz_preferences_corpus 13
  test_fuzz_framework_text_corpus 13
  test_fuzz_fixed_function_key_corpus 13
  test_fuzz_gles_caps_corpus 12
  test_fuzz_animation_clip_corpus 12
  test_fuzz_particle_system_corpus 12
  test_player_scene_tutorial 11
  test_network 11
  test_fuzz_mesh_data_corpus 11
  test_fuzz_animator_constant_corpus 11
  test_fuzz_json_reply_corpus 11
  test_fuzz_tournament_replies_corpus 10
  test_race_scene 9
  test_fonts 9
  test_network_scripts 9
  test_gameserver_postgres 9
  test_player_scene_hud 8
  test_player_scene_hud_wheel 8
  test_player_scene_hub_scenario 8
  test_core_jobs 8
  test_fuzz_web_file_corpus 8
  test_fuzz_font_corpus 8
  test_game_frontend 8
  test_gameserver_sqlite 8
  test_player_scene_display 7
  test_fuzz_metal_corpus 7
  test_fuzz_shell_connection_corpus 7
  test_fuzz_navmesh_corpus 7
  test_player_scene_tournaments 6
  test_player_scene_hub_interface_scenario 6
  test_fuzz_sprite_outline_corpus 6
  test_fuzz_global_manager_corpus 6
  test_fuzz_web_request_corpus 6
  test_game_garage 6
  test_player_scene_cups_screen 5
  test_core_allocators 5
  test_fuzz_collision_mesh_corpus 5
  test_fuzz_substance_corpus 5
  test_game_save 5)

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
