# The program folder, the command line and the install; the player's files, refused
# preferences, stop requests, two copies on one folder and limits; the sample data through
# the game's loaders.

add_e2e_check(e2e_program_folder ""
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/FilesAndInstall/check_program_folder.sh $<TARGET_FILE:datatool> ${e2e_game})
# --help, --version and misuses of the command line: answered without a window or a file.
add_e2e_check(e2e_command_line ""
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/FilesAndInstall/command_line.sh $<TARGET_FILE:tavelor2>
  PROPERTIES ENVIRONMENT "${e2e_lsan}")
# The install into a fresh prefix, and the installed game started as its menu entry does.
add_e2e_check(e2e_install ""
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/FilesAndInstall/install_check.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
          $<TARGET_FILE:datatool> $<TARGET_FILE:e2e_check> ${CMAKE_CURRENT_SOURCE_DIR}/FilesAndInstall/installed.script
  PROPERTIES TIMEOUT 180 ENVIRONMENT "${e2e_lsan}")

add_e2e_check(e2e_refused_preferences ""
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/FilesAndInstall/refused_preferences.sh $<TARGET_FILE:tavelor2> ${e2e_game}
  PROPERTIES TIMEOUT 120 ENVIRONMENT "${e2e_lsan}")

# The player's files (folders and stderr kept in players-GROUP/): a fresh run, a seeded
# player, damaged files ("plain"); progress naming game files ("attack"); progress that is
# no XML, a player named twice ("kept"); files at the size limit ("large").
foreach(group plain attack kept large)
  set(folder ${e2e_dir}/players-${group})
  file(MAKE_DIRECTORY ${folder})
  add_e2e_check(e2e_player_files_${group} ""
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/FilesAndInstall/player_files.sh $<TARGET_FILE:datatool>
            $<TARGET_FILE:tavelor2> ${e2e_game} ${group}
    WORKING_DIRECTORY ${folder}
    PROPERTIES TIMEOUT 400 ENVIRONMENT "${e2e_lsan}")
endforeach()

# A stop request from the system once the main menu shows, headless (folders and stderr
# kept in stop/): the program ends as its quit does, its players saved.
file(MAKE_DIRECTORY ${e2e_dir}/stop)
add_e2e_check(e2e_stop_request_headless ""
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/stop_request.sh $<TARGET_FILE:tavelor2>
          $<TARGET_FILE:datatool> headless TERM INT
  WORKING_DIRECTORY ${e2e_dir}/stop
  PROPERTIES TIMEOUT 180 ENVIRONMENT "${e2e_lsan}")

# Two copies of the game on one preference folder (folders and stderr kept in
# two-copies/): the second does not start while the first runs, and nothing is lost.
file(MAKE_DIRECTORY ${e2e_dir}/two-copies)
add_e2e_check(e2e_two_copies ""
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/FilesAndInstall/two_copies.sh $<TARGET_FILE:tavelor2>
          $<TARGET_FILE:datatool>
  WORKING_DIRECTORY ${e2e_dir}/two-copies
  PROPERTIES TIMEOUT 300 ENVIRONMENT "${e2e_lsan}")

add_e2e_check(e2e_limits ""
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/FilesAndInstall/limits.sh $<TARGET_FILE:datatool> ${e2e_game}
  PROPERTIES TIMEOUT 180 ENVIRONMENT "${e2e_lsan}")

# The program folder's resource lists and gameplay documents through the game's loaders
# and a real engine; the test program carries the program's embedded archive too.
add_executable(e2e_tests SampleDataTest.cpp SampleGameFixture.cpp GameplayDataTest.cpp
  GameplayLevelsTest.cpp PlayScreenTest.cpp AuthorMistakesTest.cpp PlayFramesAllocTest.cpp
  WantedObjectsInSightTest.cpp)
target_link_libraries(e2e_tests PRIVATE test_support GTest::gtest_main)
target_compile_definitions(e2e_tests PRIVATE SAMPLE_GAME_DIR="${e2e_game}")
add_program_resources(e2e_tests GAMERES ${PROJECT_BINARY_DIR}/sample_staging/gameres.zip)
add_dependencies(e2e_tests sample_game)
gtest_discover_tests(e2e_tests DISCOVERY_TIMEOUT 60)
