# The start, the players, the main menu and the screens it opens: the main screen and its
# animations, the controls, the rules, the story's pickers and map, the showcase's motion
# and particles.

# Headless, virtual clock: the main screen after a known time.
add_e2e_script_run(e2e_main_screen_headless e2e_headless StartAndMenus/main_screen.script
  ${e2e_dir}/headless 120 ${e2e_player})

# After 1000 ms: the harbour where nothing is drawn (the town's left edge, the sky right of
# the lighthouse, the water by the quay, and the lower right corner: no mark there), the
# title and the tagline the custom settings add, the boat rocked by its expression, the
# gull on its curve coming in from the left over the roofs at (9, 143), the sky above it
# bare (none at the curve's end yet), the cursor at the mouse less its hot spot (2, 2).
add_e2e_check(e2e_main_screen_pixels e2e_headless
  COMMAND e2e_check ${e2e_dir}/headless/main-1000.png
          same ${harbour} 0 300 80 420
          same ${harbour} 930 60 1020 200
          same ${harbour} 0 640 60 760
          same ${harbour} 724 742 1014 764
          drawn ${harbour} 212 40 812 104 400
          drawn ${harbour} 262 128 762 154 60
          sprite ${e2e_images}/boat.png 448 657 3
          drawn ${harbour} 14 148 52 174 60
          same ${harbour} 0 40 36 128
          same ${harbour} 960 120 1024 200
          sprite ${e2e_images}/cursor.png 598 698 0)
# 100 ms later: the cursor followed the mouse and left nothing behind; the glint's frame
# on the water, the left lantern's glow and the flying gull have changed.
add_e2e_check(e2e_main_screen_later e2e_headless
  COMMAND e2e_check ${e2e_dir}/headless/main-1100.png
          sprite ${e2e_images}/cursor.png 298 148 0
          same ${harbour} 590 708 700 740
          changed ${e2e_dir}/headless/main-1000.png 708 452 772 516 20
          changed ${e2e_dir}/headless/main-1000.png 90 424 146 480 50
          changed ${e2e_dir}/headless/main-1000.png 36 130 110 176 20)
add_e2e_check(e2e_options_saved e2e_headless
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check_options.sh $<TARGET_FILE:datatool> ${e2e_dir}/headless/pref
  WORKING_DIRECTORY ${e2e_dir}/headless)

# The controls, headless (controls.script): the menu's buttons, a press released outside,
# a check box, a dragged slider, the rule pages and a typed name.
set(shots ${e2e_dir}/controls)
add_e2e_script_run(e2e_controls_headless e2e_controls StartAndMenus/controls.script ${shots} 120 ${e2e_player})
# The menu with the pointer over "Players": "Players" selected, "Start", "Map" and "Options"
# normal; the left ends of the faces, where the labels leave the pictures alone; the board
# under them.
add_e2e_check(e2e_controls_menu e2e_controls
  COMMAND e2e_check ${shots}/controls-menu.png
          part ${e2e_images}/button_normal.png 412 184 0 0 40 56
          part ${e2e_images}/button_selected.png 412 244 0 0 40 56
          part ${e2e_images}/button_normal.png 412 304 0 0 40 56
          part ${e2e_images}/button_menu_normal.png 334 428 0 0 16 48
          part ${e2e_images}/menu_board.png 322 164 0 0 380 18)
# The options as the game has them: the hints' check box checked, then unchecked (the
# pointer gone from it); the sound slider at 70, then where the pointer let it go: pressed
# 10 pixels into the knob, released at x 520; the music slider at 30.
add_e2e_check(e2e_controls_check_box e2e_controls
  COMMAND e2e_check ${shots}/controls-options-1.png
          sprite ${e2e_images}/uncheck_normal.png 300 200 0
          changed ${shots}/controls-options-0.png 306 206 326 226 20)
add_e2e_check(e2e_controls_check_box_before e2e_controls
  COMMAND e2e_check ${shots}/controls-options-0.png
          sprite ${e2e_images}/check_normal.png 300 200 0
          sprite ${e2e_images}/slider_knob.png 650 360 0)
add_e2e_check(e2e_controls_slider_dragged e2e_controls
  COMMAND e2e_check ${shots}/controls-options-2.png
          sprite ${e2e_images}/slider_knob.png 510 360 1
          sprite ${e2e_images}/slider_knob.png 530 420 0
          sprite ${e2e_images}/uncheck_normal.png 300 200 0)
# "Show hints" unticked, then the program quit and started anew on the same folder
# (hints_off.script, hints_kept.script): the options show it unticked still, on the main
# menu and from the in-game menu over the first level.
set(hints ${e2e_dir}/hints)
add_e2e_script_run(e2e_hints_off_headless e2e_hints_off StartAndMenus/hints_off.script ${hints} 120
  ${e2e_player})
add_e2e_script_run(e2e_hints_kept_headless e2e_hints_kept StartAndMenus/hints_kept.script ${hints} 120
  ${e2e_player} E2E_KEEP_PREF=1)
set_tests_properties(e2e_hints_kept_headless PROPERTIES FIXTURES_REQUIRED e2e_hints_off)
add_e2e_check(e2e_hints_off e2e_hints_off
  COMMAND e2e_check ${hints}/hints-off.png sprite ${e2e_images}/uncheck_normal.png 300 200 0)
add_e2e_check(e2e_hints_kept_after_restart e2e_hints_kept
  COMMAND e2e_check ${hints}/hints-kept-menu.png sprite ${e2e_images}/uncheck_normal.png 300 200 0)
add_e2e_check(e2e_hints_kept_in_play e2e_hints_kept
  COMMAND e2e_check ${hints}/hints-kept-play.png sprite ${e2e_images}/uncheck_normal.png 300 200 0)
# A page per click; clicks past the last leave it.
add_e2e_check(e2e_controls_rules_1 e2e_controls
  COMMAND e2e_check ${shots}/controls-rules-1.png sprite ${e2e_images}/rules_1.png 212 134 0)
add_e2e_check(e2e_controls_rules_2 e2e_controls
  COMMAND e2e_check ${shots}/controls-rules-2.png sprite ${e2e_images}/rules_2.png 212 134 0)
add_e2e_check(e2e_controls_rules_4 e2e_controls
  COMMAND e2e_check ${shots}/controls-rules-4.png sprite ${e2e_images}/rules_4.png 212 134 0)
add_e2e_check(e2e_controls_rules_last e2e_controls
  COMMAND e2e_check ${shots}/controls-rules-3.png sprite ${e2e_images}/rules_6.png 212 134 0)
# The name field: "Mira" typed over the placeholder, then Backspace: "Mir" stays as it was
# drawn, the "a" and the caret behind it change.
add_e2e_check(e2e_controls_name_typed e2e_controls
  COMMAND e2e_check ${shots}/controls-name-1.png
          changed ${shots}/controls-name-0.png 366 336 460 372 150)
add_e2e_check(e2e_controls_name_backspace e2e_controls
  COMMAND e2e_check ${shots}/controls-name-2.png
          same ${shots}/controls-name-1.png 356 334 396 376
          changed ${shots}/controls-name-1.png 400 334 416 376 60)

# The start, the players, the options and quitting, headless (players.script): logos, the
# splash screen's bar part grown, then its continue button; "Mira" made timed and "mira"
# refused; a second player made untimed and deleted, Mira kept when "No" answers; hints
# off and the music moved; the rules back at page 1; the extras opened and left; quit
# cancelled, then confirmed (exit status 0).
set(start ${e2e_dir}/players-run)
add_e2e_script_run(e2e_players_headless e2e_players StartAndMenus/players.script ${start} 180)
add_e2e_check(e2e_players_logo e2e_players
  COMMAND e2e_check ${start}/start-logo.png sprite ${e2e_images}/logo_studio.png 256 288 0)
# The bar has grown between the two shots, and its right end is still empty.
add_e2e_check(e2e_players_loading e2e_players
  COMMAND e2e_check ${start}/start-loading-2.png
          changed ${start}/start-loading-1.png 312 610 712 630 100
          part ${e2e_images}/loading_frame.png 302 600 380 8 412 32)
add_e2e_check(e2e_players_loaded e2e_players
  COMMAND e2e_check ${start}/start-loaded.png
          part ${e2e_images}/button_normal.png 412 672 0 0 40 56
          same ${e2e_images}/splash_bg.png 302 650 402 660)
# The delete question over the players: "Yes" plain, "No" under the pointer that pressed
# "Delete".
add_e2e_check(e2e_players_dialogs e2e_players
  COMMAND e2e_check ${start}/players-delete.png
          part ${e2e_images}/button_small_normal.png 327 432 0 0 14 48
          part ${e2e_images}/button_small_selected.png 547 432 0 0 14 48)
# Timed chosen for the new player: the untimed button is enabled again and the timed one
# drawn as the choice, not greyed (the file check finds the mode stored).
add_e2e_check(e2e_players_play_mode e2e_players
  COMMAND e2e_check ${start}/players-mode.png
          part ${e2e_images}/button_small_normal.png 547 356 0 0 14 48
          part ${e2e_images}/button_small_chosen.png 327 356 0 0 14 48)
add_e2e_check(e2e_players_rules e2e_players
  COMMAND e2e_check ${start}/rules-last.png sprite ${e2e_images}/rules_6.png 212 134 0)
add_e2e_check(e2e_players_rules_again e2e_players
  COMMAND e2e_check ${start}/rules-again.png sprite ${e2e_images}/rules_1.png 212 134 0)
add_e2e_check(e2e_players_quit e2e_players
  COMMAND e2e_check ${start}/quit.png part ${e2e_images}/button_small_normal.png 547 432 0 0 24 48)
add_e2e_check(e2e_players_files e2e_players
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/StartAndMenus/check_players.sh $<TARGET_FILE:datatool> ${start}/pref
  WORKING_DIRECTORY ${start})

# Animated sequences, with a fixed random seed (scenarios.script): the main screen's title
# drop and gull, the rules screen's shuffled title and letter-by-letter text.
set(anim ${e2e_dir}/scenarios)
add_e2e_script_run(e2e_scenarios_headless e2e_scenarios StartAndMenus/scenarios.script
  ${anim} 180 GAME_RANDOM_SEED=7 ${e2e_player})
# The title is still above its place 100 ms after the main screen shows, in place later;
# the gull has moved on.
add_e2e_check(e2e_scenarios_title_early e2e_scenarios
  COMMAND e2e_check ${anim}/title-early.png same ${harbour} 212 40 812 104)
add_e2e_check(e2e_scenarios_title_late e2e_scenarios
  COMMAND e2e_check ${anim}/title-late.png drawn ${harbour} 212 40 812 104 400)
add_e2e_check(e2e_scenarios_gull e2e_scenarios
  COMMAND e2e_check ${anim}/gull-later.png changed ${anim}/title-late.png 880 560 976 632 100)
# The rules' title: scrambled at first; once its letters are home they are the plain text
# that then takes their place (but for a few pixels where the shadows of neighbouring
# letters overlap and blend in another order).
add_e2e_check(e2e_scenarios_rules_title_scrambled e2e_scenarios
  COMMAND e2e_check ${anim}/rules-200.png drawn ${room} 112 40 912 104 300
          changed ${anim}/rules-2200.png 112 40 912 104 200)
add_e2e_check(e2e_scenarios_rules_title_home e2e_scenarios
  COMMAND e2e_check ${anim}/rules-1700.png like ${anim}/rules-2200.png 112 40 912 104 24)
# The rules' text: partly drawn, then whole at once after a click on it, which does not
# turn the pages beside it.
add_e2e_check(e2e_scenarios_rules_text_partly e2e_scenarios
  COMMAND e2e_check ${anim}/rules-1700.png drawn ${room} 212 570 812 630 200)
add_e2e_check(e2e_scenarios_rules_text_clicked e2e_scenarios
  COMMAND e2e_check ${anim}/rules-clicked.png changed ${anim}/rules-1700.png 212 570 812 630 300
          same ${anim}/rules-1700.png 212 134 812 534)
add_e2e_check(e2e_scenarios_rules_text_whole e2e_scenarios
  COMMAND e2e_check ${anim}/rules-later.png same ${anim}/rules-clicked.png 212 570 812 630)

# The story's case and scene pickers and the task map (menus.script), for Mira right after
# case 1 (case2_profile.xml): the case offered first, its letter, the map of its stage with
# t4 selected (objects left) and t6 plain, t6's cellar offered and taken, then started by Play; the high scores
# cleared; quit by the query.
set(menus ${e2e_dir}/menus)
add_e2e_script_run(e2e_menus_headless e2e_menus StartAndMenus/menus.script ${menus} 180 GAME_RANDOM_SEED=7
  "E2E_PROFILES=${CMAKE_CURRENT_SOURCE_DIR}/case2_profile.xml"
  "E2E_DATATOOL=$<TARGET_FILE:datatool>")
add_e2e_check(e2e_menus_case_picker e2e_menus
  COMMAND e2e_check ${menus}/picker-case.png part ${e2e_images}/choice_plate.png 352 212 0 0 16 56)
# The second letter: the aunt's sheet on the desk, written on, the desk bare beside it.
add_e2e_check(e2e_menus_letter e2e_menus
  COMMAND e2e_check ${menus}/letter2.png
          part ${e2e_images}/letter.png 192 20 0 0 640 44
          drawn ${e2e_images}/letter.png@192,20 244 70 784 560 3000
          same ${e2e_images}/letter_desk.png 0 0 180 768)
# The town's map: t4's scroll lit under its clock tower, lit on the map, its count of
# objects left on a bar under the scroll that hides the map under it; t5's and t6's plain
# under the parlour and the cellar; the town itself bare elsewhere.
add_e2e_check(e2e_menus_map e2e_menus
  COMMAND e2e_check ${menus}/map.png
          part ${e2e_images}/town_label_lit.png 314 196 0 0 14 64
          drawn ${e2e_images}/town_map.png 424 262 544 266 300
          drawn ${e2e_images}/town_map.png 440 60 540 190 300
          part ${e2e_images}/town_label.png 255 535 0 0 14 64
          part ${e2e_images}/town_label.png 499 621 0 0 14 64
          same ${e2e_images}/town_map.png 600 300 700 400)
add_e2e_check(e2e_menus_scene_picker e2e_menus
  COMMAND e2e_check ${menus}/picker-scene.png part ${e2e_images}/choice_plate.png 352 212 0 0 24 56)
# The cellar picked there, then Play on the map: its room where the picker stood, the play
# screen's panel below it with the level's goal in its title line on the solid status board.
add_e2e_check(e2e_menus_scene_picked e2e_menus
  COMMAND e2e_check ${menus}/picked-cellar.png
          like ${e2e_images}/cellar.png 20 20 340 110 50
          same ${e2e_images}/status_band.png@0,619 632 625 656 650
          drawn ${e2e_images}/status_band.png@0,619 188 626 528 650 900)
add_e2e_check(e2e_menus_files e2e_menus
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/StartAndMenus/check_menus.sh $<TARGET_FILE:datatool> ${menus}/pref
  WORKING_DIRECTORY ${menus})

# A question over the players' list (question.script): the list waits dimmed behind it,
# over the main menu dimmed by the list's own layer, and the pointer swept over both leaves
# no trail: the screens below are drawn again under the translucent layers.
set(question ${e2e_dir}/question)
add_e2e_script_run(e2e_question_headless e2e_question StartAndMenus/question.script ${question} 120
  ${e2e_player})
add_e2e_check(e2e_question_no_trail e2e_question
  COMMAND e2e_check ${question}/question-swept.png
          same ${question}/question-still.png 0 100 1024 150
          same ${question}/question-still.png 0 600 1024 650
          bright ${harbour} 830 150 930 190 15 35
          bright ${question}/players.png 417 512 607 556 40 60)

# The moving, transformed and drawn widgets, headless (showcase.script): the main menu
# early and late, then the showcase opened by its button, early, during and after the fly
# widget's flight, and late.
file(MAKE_DIRECTORY ${e2e_dir}/motion)
set(motion ${e2e_dir}/motion)
add_e2e_script_run(e2e_motion_headless e2e_motion StartAndMenus/showcase.script
  ${motion} 120 GAME_RANDOM_SEED=3 ${e2e_player})
# 300 ms in: the underline (below the title's box, which the title drops into) has started
# at its left end and not reached its right one; the menu's board beside the harbour.
add_e2e_check(e2e_motion_main_early e2e_motion
  COMMAND e2e_check ${motion}/motion-main-early.png
          drawn ${harbour} 362 104 400 120 20
          same ${harbour} 600 104 680 128
          part ${e2e_images}/menu_board.png 322 164 0 0 380 18
          same ${harbour} 280 300 320 420)
# 2.3 s in: the underline reaches its right end and then holds; the lighthouse's lamp
# breathes (once in 2 s: 0.5 s later it has another size).
add_e2e_check(e2e_motion_main_late e2e_motion
  COMMAND e2e_check ${motion}/motion-main-late.png
          drawn ${harbour} 620 104 664 120 20)
add_e2e_check(e2e_motion_main_holds e2e_motion
  COMMAND e2e_check ${motion}/motion-main-later.png
          same ${motion}/motion-main-late.png 356 104 670 128
          changed ${motion}/motion-main-late.png 846 210 914 278 20)
# The lamp's glints: 2 s after the first screenshot the lamp has its size again, and the
# glints that began at 1.2 s change it; well above (they drift up a little), right of and
# below its box (853, 217) - (907, 271) at its largest, nothing (the beam leaves it to the
# left).
add_e2e_check(e2e_motion_logo_sparkle e2e_motion
  COMMAND e2e_check ${motion}/motion-main-late.png
          changed ${motion}/motion-main-early.png 846 196 914 278 20
          same ${harbour} 830 150 930 190
          same ${harbour} 830 284 930 300
          same ${harbour} 914 206 960 280)
set(extras_bg ${e2e_images}/extras_bg.png)
# The showcase 100 ms after it opened: the logo still hidden by its mask, the pie's cut only
# begun, the porthole's sky inside its circle and the background outside, the title's outline
# above its letters.
add_e2e_check(e2e_motion_showcase_early e2e_motion
  COMMAND e2e_check ${motion}/motion-showcase-early.png
          same ${extras_bg} 256 120 768 312
          drawn ${extras_bg} 520 360 540 400 200
          part ${e2e_images}/bg_nightsky.png 640 350 24 24 40 40
          same ${extras_bg} 640 350 646 356
          same ${extras_bg} 698 406 704 412
          drawn ${extras_bg} 398 44 418 48 10)
# 2.6 s later: the logo shown, the pie's cut grown over the disc's right half (where the
# disc's faint socket shows), the ticker moved inside its window, its plate round it and
# nothing drawn beside that, the movers on their way.
add_e2e_check(e2e_motion_showcase_late e2e_motion
  COMMAND e2e_check ${motion}/motion-showcase-late.png
          sprite ${e2e_images}/logo.png 256 120 0
          changed ${motion}/motion-showcase-early.png 520 360 540 400 400
          drawn ${extras_bg} 520 360 540 400 200
          changed ${motion}/motion-showcase-early.png 262 470 762 502 300
          part ${e2e_images}/ticker_plate.png 242 460 0 0 16 52
          same ${extras_bg} 150 470 236 502
          same ${extras_bg} 788 470 900 502
          changed ${motion}/motion-showcase-early.png 100 560 164 624 200)
# The fly widget 1 s into its 2 s flight from (790, 130) to (950, 290): 0.354 of the way
# (0.5 sin 45 degrees) at (847, 187), not half way at (870, 210); 0.1 s past its end, gone.
add_e2e_check(e2e_motion_showcase_fly e2e_motion
  COMMAND e2e_check ${motion}/motion-showcase-fly-1000.png
          sprite ${e2e_images}/star.png 847 187 8
          same ${extras_bg} 930 270 1014 354)
add_e2e_check(e2e_motion_showcase_fly_gone e2e_motion
  COMMAND e2e_check ${motion}/motion-showcase-fly-2100.png
          same ${extras_bg} 790 130 1014 354)

# The particle effects, on their own screen opened from the showcase, with a fixed random
# seed: none while their start delays run; later the sparks only within their reach, the
# ring's stars where its expression puts them (centres 120 px about (512, 330), every 45
# degrees) and the fireworks' trails in the sky, nothing between the effects.
add_e2e_script_run(e2e_particles_headless e2e_particles StartAndMenus/particles.script
  ${e2e_dir}/particles 120 GAME_RANDOM_SEED=5 ${e2e_player})
set(sky ${e2e_images}/bg_nightsky.png)
set(star ${e2e_images}/star_small.png)
add_e2e_check(e2e_particles_start_delay e2e_particles
  COMMAND e2e_check ${e2e_dir}/particles/particles-0.png
          same ${sky} 100 380 308 608
          same ${sky} 380 200 650 460
          same ${sky} 674 110 1006 656)
add_e2e_check(e2e_particles_later e2e_particles
  COMMAND e2e_check ${e2e_dir}/particles/particles-1.png
          drawn ${sky} 100 380 308 608 30
          same ${sky} 0 380 96 608
          same ${sky} 312 380 380 608
          same ${sky} 100 300 308 376
          sprite ${star} 624 322 1 sprite ${star} 589 407 1
          sprite ${star} 504 442 1 sprite ${star} 419 407 1
          sprite ${star} 384 322 1 sprite ${star} 419 237 1
          sprite ${star} 504 202 1 sprite ${star} 589 237 1
          drawn ${sky} 674 110 1006 656 100
          same ${sky} 644 110 670 656)
