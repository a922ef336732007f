# The story over several runs on one preference folder: case 1, its end, and the whole
# game played through.

# Case 1 of the story over three runs of the program on one preference folder, seeded
# (story_1..3.script). Run 1: a new player, Mira, timed; the letter, the map and the cards;
# two finds and the window's close button. Run 2: Mira greeted; t1 won, its note in the
# journal; t2 won, t3 started by itself and won; Bastien's light and tea win the category
# game; the match's comic. Run 3: the next case picked, its letter, the diary on case 2.
# What the runs left in users.dat: check_story.sh.
set(story ${e2e_dir}/story)
set(paper ${e2e_images}/diary_bg.png)
add_e2e_script_run(e2e_story_1 e2e_story_1 Story/story_1.script ${story} 240 GAME_RANDOM_SEED=9)
add_e2e_script_run(e2e_story_2 e2e_story_2 Story/story_2.script ${story} 300 GAME_RANDOM_SEED=9
  E2E_KEEP_PREF=1)
add_e2e_script_run(e2e_story_3 e2e_story_3 Story/story_3.script ${story} 240 GAME_RANDOM_SEED=9
  E2E_KEEP_PREF=1)
set_tests_properties(e2e_story_2 PROPERTIES FIXTURES_REQUIRED e2e_story_1)
set_tests_properties(e2e_story_3 PROPERTIES FIXTURES_REQUIRED e2e_story_2)
# Mira greeted above the title; the map's three labels in their rows and nothing below
# them, the fixed "Play"; Odile's and Bastien's portraits on their cards, Bastien's first
# chip ("light") on his.
add_e2e_check(e2e_story_welcome e2e_story_1
  COMMAND e2e_check ${story}/story-welcome.png drawn ${harbour} 212 6 812 36 200 same ${harbour} 0 300 80 420)
add_e2e_check(e2e_story_map e2e_story_1
  COMMAND e2e_check ${story}/story-map.png
          drawn ${paper} 80 120 440 264 2000
          same ${paper} 80 280 440 600
          part ${e2e_images}/button_normal.png 740 687 0 0 40 56)
# The market picked on the map: its line and its place lit, the atelier's no longer.
add_e2e_check(e2e_story_map_pick e2e_story_1
  COMMAND e2e_check ${story}/story-map-market.png
          changed ${story}/story-map.png 760 380 900 480 800
          changed ${story}/story-map.png 560 220 700 340 800
          changed ${story}/story-map.png 130 176 430 208 1000)
# One "Play" on the map: the page's own start button beside the rows stays hidden.
add_e2e_check(e2e_story_map_one_play e2e_story_1
  COMMAND e2e_check ${story}/story-map.png same ${paper} 460 280 538 380)
# The people's cards, each whole on its page: the fold between the pages bare from the
# tabs to the foot of the lowest card; Odile's portrait on the left-hand page, Bastien's and
# Milo's on the right, Bastien's light and fruit on his card.
add_e2e_check(e2e_story_cards e2e_story_1
  COMMAND e2e_check ${story}/story-cards.png
          bright ${paper} 496 90 528 620 95 108
          sprite ${e2e_images}/av_odile.png 64 190 0
          sprite ${e2e_images}/av_bastien.png 562 116 0
          sprite ${e2e_images}/av_milo.png 562 386 0
          sprite ${e2e_images}/cat_light.png 719 203 1
          sprite ${e2e_images}/cat_fruit.png 719 293 1)
# Greeted again; the journal: the lantern's note under its heading on ruled paper, what the
# atelier held after it, its two cards (the tea, the lantern) pasted below it, the facing
# page the one still to come, under its own heading;
# the match: Bastien's light and tea show their captions, his sea does not; the comic's
# first panel.
add_e2e_check(e2e_story_welcome_again e2e_story_2
  COMMAND e2e_check ${story}/story-welcome-again.png drawn ${harbour} 212 6 812 36 200)
add_e2e_check(e2e_story_journal e2e_story_2
  COMMAND e2e_check ${story}/story-journal.png
          changed ${story}/story-map.png 120 140 440 190 300
          drawn ${paper} 110 140 480 210 800
          changed ${paper} 120 300 300 400 100
          part ${e2e_images}/journal_snap.png 142 426 20 20 40 40
          part ${e2e_images}/journal_snap.png 310 426 20 20 40 40
          drawn ${e2e_images}/journal_snap.png@142,426 182 456 252 536 300
          drawn ${e2e_images}/journal_snap.png@310,426 350 456 420 536 300
          drawn ${paper} 560 140 900 220 300
          same ${paper} 540 600 990 680)
add_e2e_check(e2e_story_match e2e_story_2
  COMMAND e2e_check ${story}/story-match.png
          changed ${story}/story-cards.png 750 204 900 256 100
          same ${story}/story-cards.png 750 264 900 286)
add_e2e_check(e2e_story_comic e2e_story_2
  COMMAND e2e_check ${story}/story-comic.png part ${e2e_images}/comic_match.png 212 100 0 0 600 400)
# Its last panel still shown long after the others, with the button that closes it.
add_e2e_check(e2e_story_comic_last e2e_story_2
  COMMAND e2e_check ${story}/story-comic-last.png
          part ${e2e_images}/comic_match.png 212 -700 0 800 600 1200
          part ${e2e_images}/button_normal.png 412 600 0 0 16 56
          part ${e2e_images}/button_normal.png 412 600 184 0 200 56)
# The atelier done: its seal beside the house, the lantern as the plain place shows it; the
# market chosen, its ring inked in, the garden's ring empty.
add_e2e_check(e2e_story_map_done e2e_story_2
  COMMAND e2e_check ${story}/story-map-done.png
          part ${e2e_images}/map_atelier_False.png 540 84 105 200 140 235
          bright ${paper} 96 187 104 195 0 60
          bright ${paper} 96 237 104 245 85 115)
# Case 2's map: its three labels.
add_e2e_check(e2e_story_case2 e2e_story_3
  COMMAND e2e_check ${story}/story-case2.png drawn ${paper} 80 120 440 264 2000)
# Case 2's map: the clock tower laid over the plain house the map has at its spot, the
# garden of case 1 left a plain house of the map's own picture with its street to it.
add_e2e_check(e2e_story_case2_map e2e_story_3
  COMMAND e2e_check ${story}/story-case2-map.png
          drawn ${e2e_images}/diary_map.png@540,84 690 100 750 220 1500
          same ${e2e_images}/diary_map.png@540,84 830 215 900 275)
add_e2e_check(e2e_story_files e2e_story_3
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/Story/check_story.sh $<TARGET_FILE:datatool> ${story}/pref
  WORKING_DIRECTORY ${story})

# The end of the story (case2_end.script), for Mira with only t6 left (case2_t6_profile.xml):
# the cellar's quest text; the door opened by the key; the final comic's panels in turn, its
# button below them; then, in users.dat, the story anew and the total kept (check_case2.sh).
set(case2_end ${e2e_dir}/case2_end)
add_e2e_script_run(e2e_case2_end_headless e2e_case2_end Story/case2_end.script ${case2_end} 240
  ${case2_env} "E2E_PROFILES=${CMAKE_CURRENT_SOURCE_DIR}/Story/case2_t6_profile.xml")
add_e2e_check(e2e_case2_end_quest e2e_case2_end
  COMMAND e2e_check ${case2_end}/case2-quest.png drawn ${e2e_images}/cellar.png 212 48 812 80 200)
# The cellar's shelves of jars in the dark, not the room's bookshelf.
add_e2e_check(e2e_case2_end_cellar e2e_case2_end
  COMMAND e2e_check ${case2_end}/case2-quest.png
          part ${e2e_images}/cellar.png 0 0 40 240 200 500 drawn ${room} 40 240 200 500 10000)
# The key and the lamp in the hand over the dark floor: dim as the cellar is,
# yet plain to see on it (the pointer covers their right halves).
add_e2e_check(e2e_case2_end_key_in_hand e2e_case2_end
  COMMAND e2e_check ${case2_end}/case2-key.png
          part ${e2e_images}/obj_cellar_key.png 270 583 0 0 28 34
          drawn ${e2e_images}/cellar.png 270 583 298 617 120)
add_e2e_check(e2e_case2_end_lamp_in_hand e2e_case2_end
  COMMAND e2e_check ${case2_end}/case2-lamp.png
          part ${e2e_images}/obj_oil_lamp.png 275 567 0 0 23 52
          drawn ${e2e_images}/cellar.png 275 567 298 619 120)
add_e2e_check(e2e_case2_end_door e2e_case2_end
  COMMAND e2e_check ${case2_end}/case2-door.png sprite ${e2e_images}/door_open.png 848 282 0)
# Everything in its place: the aunt's last note on its paper over the cellar, the one her
# letter promised, written on it.
add_e2e_check(e2e_case2_end_note e2e_case2_end
  COMMAND e2e_check ${case2_end}/case2-note.png
          part ${e2e_images}/cellar_note.png 252 100 10 330 40 390
          drawn ${e2e_images}/cellar_note.png@252,100 300 192 724 412 3000)
# Nine seconds on, the note is still there for the player to close, its button under it,
# and the level's clock shows the same time as when it came.
add_e2e_check(e2e_case2_end_note_stays e2e_case2_end
  COMMAND e2e_check ${case2_end}/case2-note-later.png
          part ${e2e_images}/cellar_note.png 252 100 10 330 40 390
          same ${case2_end}/case2-note.png 880 690 960 724)
add_e2e_check(e2e_case2_end_comic e2e_case2_end
  COMMAND e2e_check ${case2_end}/comic-300.png part ${e2e_images}/comic_final.png 212 100 0 0 600 400
          part ${e2e_images}/button_selected.png 412 672 0 0 40 56)
add_e2e_check(e2e_case2_end_comic_later e2e_case2_end
  COMMAND e2e_check ${case2_end}/comic-3600.png part ${e2e_images}/comic_final.png 212 -300 0 400 600 800)
add_e2e_check(e2e_case2_end_comic_last e2e_case2_end
  COMMAND e2e_check ${case2_end}/comic-8400.png part ${e2e_images}/comic_final.png 212 -700 0 800 600 1200)
# The end card on the diary's pages: "The End", the score and the thanks written on them
# (the score's figures after "Your score:"), its own button in the skip button's place;
# under the title its flourish and drawing.
add_e2e_check(e2e_case2_end_card e2e_case2_end
  COMMAND e2e_check ${case2_end}/comic-end.png
          drawn ${paper} 60 250 480 350 1500
          drawn ${paper} 552 150 972 202 300
          drawn ${paper} 795 150 910 202 150
          drawn ${paper} 572 240 952 400 1500
          part ${e2e_images}/button_normal.png 662 640 0 0 20 56
          over ${e2e_images}/end_drawing.png ${paper} 70 336 0 0 400 380
          same ${paper} 60 120 480 240)
# The cellar's goal, step by step in the panel's title line: the key at the start (the
# quest text gone), the lock with the key in hand, the lamp once the door is open, the
# hook with the lamp in hand (the last step, whole inside its box).
add_e2e_check(e2e_case2_end_goal e2e_case2_end
  COMMAND e2e_check ${case2_end}/case2-goal.png
          drawn ${e2e_images}/status_band.png@0,619 188 626 628 650 900
          same ${e2e_images}/status_band.png@0,619 632 626 656 650)
add_e2e_check(e2e_case2_end_goal_steps e2e_case2_end
  COMMAND e2e_check ${case2_end}/case2-key.png changed ${case2_end}/case2-goal.png 188 626 628 650 300)
# The key put in the lock near the right edge: its caption ends at the press, clear of the
# doors, the wall between them bare.
add_e2e_check(e2e_case2_end_goal_door e2e_case2_end
  COMMAND e2e_check ${case2_end}/case2-door.png changed ${case2_end}/case2-key.png 188 626 628 650 300
          drawn ${e2e_images}/cellar.png 744 248 878 276 200
          same ${e2e_images}/cellar.png 890 246 950 282)
add_e2e_check(e2e_case2_end_goal_last e2e_case2_end
  COMMAND e2e_check ${case2_end}/case2-lamp.png
          changed ${case2_end}/case2-door.png 188 626 628 650 300
          same ${e2e_images}/status_band.png@0,619 632 626 656 650)
add_e2e_check(e2e_case2_end_files e2e_case2_end
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/Story/check_case2.sh $<TARGET_FILE:datatool> ${case2_end}/pref
  WORKING_DIRECTORY ${case2_end})

# The end of the story through the main menu's town map (map_end.script), for Mira with
# only t6 left: the end card writes her score out as the diary's does (its figures after
# "Your score:"); the new story's map shows the first case's three places, the first lit,
# and its Play opens the atelier (the script waits for the play screen).
set(map_end ${e2e_dir}/map_end)
add_e2e_script_run(e2e_map_end e2e_map_end Story/map_end.script ${map_end} 240
  ${case2_env} "E2E_PROFILES=${CMAKE_CURRENT_SOURCE_DIR}/Story/case2_t6_profile.xml")
add_e2e_check(e2e_map_end_card e2e_map_end
  COMMAND e2e_check ${map_end}/map-end-card.png
          drawn ${paper} 552 150 972 202 300
          drawn ${paper} 795 150 910 202 150)
add_e2e_check(e2e_map_end_places e2e_map_end
  COMMAND e2e_check ${map_end}/map-anew.png
          part ${e2e_images}/town_label_lit.png 99 333 0 0 14 64
          part ${e2e_images}/town_label.png 548 492 0 0 14 64
          part ${e2e_images}/town_label.png 636 276 0 0 14 64)

# A level left half-played (level_left.script): two of the atelier's shapes found, the
# level left for the main menu; the town map's scroll then bears its count of what is
# left, and the level played again shows the same score and count it was left with (the
# status band unchanged between the two); then it is won, with clicks a few pixels off.
set(level_left ${e2e_dir}/level_left)
add_e2e_script_run(e2e_level_left e2e_level_left Story/level_left.script ${level_left} 240
  GAME_RANDOM_SEED=9)
add_e2e_check(e2e_level_left_agrees e2e_level_left
  COMMAND e2e_check ${level_left}/left-again.png
          same ${level_left}/left-before.png 0 630 760 662)
add_e2e_check(e2e_level_left_map_count e2e_level_left
  COMMAND e2e_check ${level_left}/left-map.png
          part ${e2e_images}/town_label_lit.png 99 333 0 0 14 64
          drawn ${e2e_images}/town_map.png 119 399 319 419 300)
# The story's levels won as a hand plays them (story_hand.script): clicks a few pixels off,
# the parlour's and the cellar's things dragged in a hand's moves and dropped off their
# places (the lamp onto the hook drawn on the wall); the vase carried between its two
# places shows at the pointer with the count of places still waiting; each level's
# results shown.
set(story_hand ${e2e_dir}/story_hand)
add_e2e_script_run(e2e_story_hand e2e_story_hand Story/story_hand.script ${story_hand} 420
  GAME_RANDOM_SEED=9 ${e2e_player})
add_e2e_check(e2e_story_hand_vase_carried e2e_story_hand
  COMMAND e2e_check ${story_hand}/hand-vase-carried.png
          drawn ${e2e_images}/parlour.png 480 290 504 298 60)

# The whole sample game over three runs of the program on one fresh preference folder,
# seeded (playthrough_1..3.script): case 1 from a new player to the match's comic; case 2
# to the final comic and the story anew; the players, the extras and the quit question.
# After each run, check_playthrough.sh reads the player's files back. The statistics, the
# lost level, the high scores, the match and its comic are checked as the levels and story
# runs check theirs; here the kinds of level with their panels and the games won.
set(pt ${e2e_dir}/playthrough)
set(pt_files sh ${CMAKE_CURRENT_SOURCE_DIR}/Story/check_playthrough.sh $<TARGET_FILE:datatool> ${pt}/pref)
add_e2e_script_run(e2e_playthrough_1 e2e_playthrough_1 Story/playthrough_1.script ${pt} 420
  GAME_RANDOM_SEED=9)
add_e2e_check(e2e_playthrough_1_files e2e_playthrough_1 COMMAND ${pt_files} case1 WORKING_DIRECTORY ${pt}
  PROPERTIES FIXTURES_SETUP e2e_playthrough_1_read)
# Mira greeted above the title.
add_e2e_check(e2e_playthrough_welcome e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-welcome.png drawn ${harbour} 212 6 812 36 200)
# The atelier: the eleven shapes' silhouettes in the panel's well, nothing yet beside them;
# the workbench whole along the bottom, the hills in the window's lower panes between the
# curtain and the things on the sill, the paint rack's right end.
add_e2e_check(e2e_playthrough_atelier e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-atelier.png
          drawn ${items_well} 160 690 690 735 5000
          same ${items_well} 712 680 800 740
          sprite ${e2e_images}/workbench.png 352 556 0
          part ${e2e_images}/atelier.png 0 0 690 310 768 400
          part ${e2e_images}/atelier.png 0 0 872 180 936 310)
# The cupboard's pairs: twelve cards face down, then all gone once picked in pairs.
add_e2e_check(e2e_playthrough_pick_won e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-pick-won.png
          changed ${pt}/pt-pick-open.png 300 140 364 220 1000
          changed ${pt}/pt-pick-open.png 648 140 712 220 1000
          changed ${pt}/pt-pick-open.png 300 392 364 472 1000
          changed ${pt}/pt-pick-open.png 648 392 712 472 1000)
# The cupboard's close-up, the cupboard open (its top and bottom edges whole).
add_e2e_check(e2e_playthrough_pick_open e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-pick-open.png
          part ${e2e_images}/mg_pair_cards.png 290 124 0 0 84 112
          part ${e2e_images}/mg_pair_cards.png 470 376 168 0 252 112
          part ${e2e_images}/closeup_cupboard.png 212 90 0 0 600 20
          part ${e2e_images}/closeup_cupboard.png 212 90 0 420 600 440)
# The market played again: its nine names in three columns, all in view at once (the
# apples on one line with their count).
add_e2e_check(e2e_playthrough_market e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-market.png
          drawn ${items_well} 160 684 330 760 300
          drawn ${items_well} 390 684 460 734 150
          drawn ${items_well} 620 684 700 734 150)
# The market's wares where they lie, each the part of it that the scenery before it leaves
# seen: the candle above the tin before it, the lamp glass beside its bottle, the first
# apple above the crate's front. (The turned and smaller wares are looked at through the
# scene's own drawing in WantedObjectsInSightTest.)
add_e2e_check(e2e_playthrough_market_wares e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-market.png
          part ${e2e_images}/market_candle.png 192 154 0 0 16 32
          part ${e2e_images}/obj_lamp_glass.png 642 354 0 0 20 52
          part ${e2e_images}/obj_apple.png 787 187 0 0 26 19)
# The garden's books on their bench beside the cushion and its candle on its table above
# the flower pot, in the left half.
add_e2e_check(e2e_playthrough_garden_things e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-garden.png
          part ${e2e_images}/obj_book_stack.png 272 398 0 0 30 44
          part ${e2e_images}/obj_candle.png 390 122 0 0 20 29)
# The garden: each half shows its twin of the lamp post above what stands at its foot (a
# shrub on the left, a fern on the right).
add_e2e_check(e2e_playthrough_garden e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-garden.png
          part ${e2e_images}/obj_lamp_post.png 86 160 0 0 28 61
          part ${e2e_images}/obj_lamp_post.png 918 340 0 0 28 54)
# The chest's quest text on its band above the jigsaw, gone when its skip button shows; the easel's mover
# has a skip button of its own, drawn as the jigsaw's was. The crate's compare game won: its cups and bells
# faded, the close-up (its frame's top) still open under the game's message.
# While the quest is read the loose pieces lie in a pile beside the frame (a lower one
# askew under the top one) and the goal bar waits, so the text shows once; then the bar shows it.
add_e2e_check(e2e_playthrough_jigsaw_quest e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-jigsaw-quest.png changed ${pt}/pt-jigsaw-skip.png 232 48 792 80 300
          part ${e2e_images}/mg_puzzle.png 532 170 80 80 160 90
          changed ${pt}/pt-jigsaw-skip.png 240 538 780 556 2000)
add_e2e_check(e2e_playthrough_skip_buttons e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-jigsaw-skip.png drawn ${e2e_images}/atelier.png 470 564 560 588 200)
add_e2e_check(e2e_playthrough_mover_skip e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-mover-skip.png like ${pt}/pt-jigsaw-skip.png 470 564 560 588 20)
# Each place its own picture, not the room's: the market's awning, the garden's hedge in
# both halves, the compare game's right half unlike its left where its pairs lie.
add_e2e_check(e2e_playthrough_places e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-market.png
          part ${e2e_images}/market.png 0 0 40 70 340 130 drawn ${room} 40 70 340 130 5000)
add_e2e_check(e2e_playthrough_garden_halves e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-garden.png
          part ${e2e_images}/garden_left.png 0 0 0 70 500 120
          part ${e2e_images}/garden_right.png 512 0 0 70 500 120
          drawn ${room} 0 70 1000 120 20000)
# Below the hedge each half shows its own garden: the left's wheelbarrow and tulips, the
# right's croquet, sunflowers and urn.
add_e2e_check(e2e_playthrough_garden_own_lawns e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-garden.png
          part ${e2e_images}/garden_left.png 0 0 0 540 500 612
          part ${e2e_images}/garden_right.png 512 0 0 540 500 612)
add_e2e_check(e2e_playthrough_compare_halves e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-compare-open.png
          part ${e2e_images}/mg_cmp_cup.png 252 130 0 0 80 80
          part ${e2e_images}/mg_cmp_cup_odd.png 536 130 0 0 80 80
          part ${e2e_images}/mg_cmp_bell.png 402 150 0 0 80 80
          part ${e2e_images}/mg_cmp_bell_odd.png 686 150 0 0 80 80
          part ${e2e_images}/mg_moth.png 252 400 0 0 80 80
          part ${e2e_images}/mg_key.png 536 400 0 0 80 80)
add_e2e_check(e2e_playthrough_compare_won e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-compare-won.png
          part ${e2e_images}/closeup_crate.png 212 90 0 0 600 20
          changed ${pt}/pt-compare-open.png 252 130 332 210 2000
          changed ${pt}/pt-compare-open.png 696 410 776 490 1000)
# A game won or skipped says so under its board (the band of "Solved!" on the frame's lower
# edge), then its close-up closes by itself and its door, a thing of the room, shows its done
# half (the picture's right 48 pixels at the thing's place: the wall cupboard open at (338,
# 38), the chest open at (700, 556), the easel's picture painted at (948, 473)); closed by
# the player before the message ends, the door is done as well. The skipped jigsaw shows
# its picture whole.
set(cupboard ${e2e_images}/atelier_cupboard.png)
set(chest ${e2e_images}/atelier_chest.png)
set(easel ${e2e_images}/atelier_easel.png)
set(solved_band 232 506 792 560 20000)
# The atelier's window, untouched by a close-up closed over it.
set(atelier_table same ${e2e_images}/atelier.png 690 240 780 300)
add_e2e_check(e2e_playthrough_pick_solved e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-pick-won.png changed ${pt}/pt-pick-open.png ${solved_band})
add_e2e_check(e2e_playthrough_pick_done e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-pick-done.png
          part ${cupboard} 290 38 48 0 96 64
          part ${chest} 700 556 0 0 48 40
          same ${e2e_images}/atelier.png 950 40 1000 170
          ${atelier_table})
add_e2e_check(e2e_playthrough_jigsaw_whole e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-jigsaw-skipped.png
          sprite ${e2e_images}/mg_puzzle.png 248 190 0
          changed ${pt}/pt-jigsaw-skip.png ${solved_band})
add_e2e_check(e2e_playthrough_mover_closed e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-mover-closed.png
          part ${chest} 604 556 96 0 144 40
          part ${easel} 852 473 96 0 144 110
          ${atelier_table})
add_e2e_check(e2e_playthrough_compare_solved e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-compare-won.png changed ${pt}/pt-compare-open.png ${solved_band})
# The market's four games done: each thing of the street that opened one shows its done
# frame (the tray of sweets on the fruit counter, where the basket's front leaves it seen;
# the crate and the keg on the cobbles; the sign board), ticked where the game was solved
# (the crate), the skip's grey mark where it was skipped (the others; the sign board, drawn
# half as large again as its picture, stands over the street's cobbles there).
add_e2e_check(e2e_playthrough_market_doors e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-market-done.png
          part ${e2e_images}/market_sweets.png 810 456 108 0 144 34
          part ${e2e_images}/market_crate_door.png 482 570 48 0 96 40
          part ${e2e_images}/market_keg.png 105 556 96 0 144 56
          drawn ${e2e_images}/market.png 910 522 970 590 1500)
# The doll caught under the amulet: its sparkle where it stood (the doll itself shows only
# under the amulet), and the diary button's blink over the button, whole on the screen.
add_e2e_check(e2e_playthrough_doll_sparkle e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-doll-sparkle.png
          drawn ${e2e_images}/atelier.png 396 530 444 580 150
          changed ${pt}/pt-mover-closed.png 940 620 1000 676 300)
# Each level's goal in the title line of the status board over the scene's foot, whole
# inside its box: the line lit by the text on the board, and the board between the box and
# "Left" solid, the scene nowhere through it. The atelier's shapes at the start, then, no shape left, the
# dolls, with the amulet's sign lit; the garden's twins at the start and still after its
# last find (the garden's picture ends above the band: only the title's change is seen).
set(title_line 188 626 628 650)
set(atelier_past_title ${e2e_images}/status_band.png@0,619 632 626 656 650)
add_e2e_check(e2e_playthrough_goal_atelier e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-atelier.png
          drawn ${e2e_images}/status_band.png@0,619 ${title_line} 900 same ${atelier_past_title})
add_e2e_check(e2e_playthrough_goal_dolls e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-atelier-dolls.png
          changed ${pt}/pt-atelier.png ${title_line} 300 same ${atelier_past_title}
          sprite ${e2e_images}/amulet_sign.png 808 708 0)
add_e2e_check(e2e_playthrough_goal_garden e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-garden.png changed ${pt}/pt-atelier-dolls.png ${title_line} 300)
add_e2e_check(e2e_playthrough_goal_garden_last e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-garden-last.png like ${pt}/pt-garden.png ${title_line} 20)
# The results of the garden, the stage's last place, over the garden darkened: its hedges
# above the title's plaque and left and right of the panel, its panel of finds below.
add_e2e_check(e2e_playthrough_garden_stats_over_garden e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-garden-stats.png
          bright ${pt}/pt-garden-last.png 0 0 230 84 36 52
          bright ${pt}/pt-garden-last.png 0 100 34 600 36 52
          bright ${pt}/pt-garden-last.png 990 100 1024 600 36 52
          same ${e2e_images}/panel_stats.png@32,84 100 690 400 750)
# The dolls' page after the atelier: "3 of 13 dolls found" over "10 still to find", on the
# left page below its dolls, where the page's paper was bare.
add_e2e_check(e2e_playthrough_dolls_found e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-dolls.png drawn ${e2e_images}/dolls_card.png@80,100 210 488 460 535 600
          drawn ${e2e_images}/dolls_card.png@80,100 240 538 400 585 300)
# The garden's lamp post found: gone from both halves, down to the shrub at its foot (the
# left one below its caption).
add_e2e_check(e2e_playthrough_garden_found e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-garden-found.png
          same ${e2e_images}/garden_left.png 86 184 114 220
          part ${e2e_images}/garden_right.png 512 0 406 340 434 400)
# Texts over the scene stand on plates that dim the picture under them, so they read on any
# picture (letters alone would only lighten it): the level's title as the market begins, the
# first level's tutorial line, and the combo's label after three quick finds, drawn in the
# lower half of the scene, away from the kettle's find and its caption above it, with the
# scene bare between them.
add_e2e_check(e2e_playthrough_title_plate e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-market-title.png
          bright ${e2e_images}/market.png 212 336 812 384 30 80)
add_e2e_check(e2e_playthrough_tutorial_plate e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-atelier.png bright ${e2e_images}/atelier.png 212 256 812 304 20 80)
add_e2e_check(e2e_playthrough_combo_plate e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-market-combo.png
          bright ${e2e_images}/market.png 297 432 727 484 40 95
          drawn ${e2e_images}/market.png 590 206 700 232 100
          same ${e2e_images}/market.png 560 300 640 400)
# The garden's hint at a twin of its right half (seeded): its ring of stars about the oil
# lamp by the stone there, the same spot of the left half untouched.
set(garden_hint ${e2e_dir}/garden_hint)
add_e2e_script_run(e2e_garden_hint_run e2e_garden_hint Story/garden_hint.script ${garden_hint} 120
  GAME_RANDOM_SEED=4)
add_e2e_check(e2e_garden_hint_right_half e2e_garden_hint
  COMMAND e2e_check ${garden_hint}/garden-hint-ring.png
          changed ${garden_hint}/garden-start.png 576 278 696 398 200
          like ${garden_hint}/garden-start.png 64 278 184 398 20)
# The cellar's hint at each step of its quest (seeded): the ring of stars about the key by
# the crate (342, 568), the lock (880, 300), the lamp among the jars (238, 357), the hook's
# lamp place (200, 169), in turn; the thing of the step before untouched, and no line saying
# there is nothing to hint.
set(cellar_hint ${e2e_dir}/cellar_hint)
add_e2e_script_run(e2e_cellar_hint_run e2e_cellar_hint Story/cellar_hint.script ${cellar_hint} 150
  GAME_RANDOM_SEED=1)
add_e2e_check(e2e_cellar_hint_key e2e_cellar_hint
  COMMAND e2e_check ${cellar_hint}/key-hint.png
          changed ${cellar_hint}/key.png 282 508 402 618 100
          like ${cellar_hint}/key.png 820 240 940 360 20
          like ${cellar_hint}/key.png 660 550 900 600 20)
add_e2e_check(e2e_cellar_hint_lock e2e_cellar_hint
  COMMAND e2e_check ${cellar_hint}/lock-hint.png
          changed ${cellar_hint}/lock.png 820 240 940 360 200)
add_e2e_check(e2e_cellar_hint_lock_not_key e2e_cellar_hint
  COMMAND e2e_check ${cellar_hint}/lock-hint-late.png
          changed ${cellar_hint}/lock.png 820 240 940 360 200
          like ${cellar_hint}/lock.png 282 508 402 618 20)
add_e2e_check(e2e_cellar_hint_lamp e2e_cellar_hint
  COMMAND e2e_check ${cellar_hint}/lamp-hint.png
          changed ${cellar_hint}/lamp.png 178 297 298 417 200
          like ${cellar_hint}/lamp.png 820 240 940 360 20)
add_e2e_check(e2e_cellar_hint_hook e2e_cellar_hint
  COMMAND e2e_check ${cellar_hint}/hook-hint.png
          changed ${cellar_hint}/hook.png 140 109 260 229 200
          like ${cellar_hint}/hook.png 178 297 298 417 20)
# The garden's line of what to do on its plate as the level begins, gone before the first
# find is seen (its panel shows nothing until a pair is found).
add_e2e_check(e2e_playthrough_garden_tutorial_plate e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-garden.png bright ${pt}/pt-garden-found.png 212 256 812 304 20 80)
# The places' objects read from their scene documents (e2e_check's "scene"): each object's
# share behind the scenery that stands before it, that scenery drawn over it, none standing
# out, and every object outlined for the contact sheet. The market's and the garden's halves:
# every object a tenth to two fifths hidden.
set(scenes ${PROJECT_SOURCE_DIR}/data/scenes)
add_e2e_check(e2e_playthrough_market_hidden e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-market.png
          scene ${e2e_images} ${scenes}/market.xml 0
                shell,anchor_charm,kettle,lamp_glass,apple_a,apple_b,candle,lantern,oil_can 140 100
                ${pt}/pt-market-marked.png
  PROPERTIES FIXTURES_SETUP e2e_places_marked)
add_e2e_check(e2e_playthrough_garden_hidden e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-garden.png
          scene ${e2e_images} ${scenes}/garden_left.xml 1
                lamp_post,book_stack,candle,wick_spool,lantern,oil_lamp
                140 100 ${pt}/pt-garden-marked.png
          scene ${e2e_images} ${scenes}/garden_right.xml@512,0 1
                lamp_post,book_stack,candle,wick_spool,oil_lamp,candlestick 140 100 ${pt}/pt-garden-marked.png
  PROPERTIES FIXTURES_SETUP e2e_places_marked)

# The atelier's objects searched for, not shown: each on its shelf, table or floor, eight
# partly behind what the room stands before them (the lamp glass only at its edge), the wick
# spool wholly in sight (the kettle waits in the chest); the room once the tutorial's plate
# is gone.
add_e2e_check(e2e_playthrough_atelier_hidden e2e_playthrough_1
  COMMAND e2e_check ${pt}/pt-atelier-search.png
          scene ${e2e_images} ${scenes}/atelier.xml 0
                lantern,oil_can,teacup,teapot,candlestick,oil_lamp,candle,sugar_tin,wick_spool=0
                140 100 ${pt}/pt-atelier-marked.png
  PROPERTIES FIXTURES_SETUP e2e_scene_marks)

add_e2e_script_run(e2e_playthrough_2 e2e_playthrough_2 Story/playthrough_2.script ${pt} 300
  GAME_RANDOM_SEED=9 E2E_KEEP_PREF=1)
set_tests_properties(e2e_playthrough_2 PROPERTIES FIXTURES_REQUIRED e2e_playthrough_1_read)
add_e2e_check(e2e_playthrough_2_files e2e_playthrough_2 COMMAND ${pt_files} anew WORKING_DIRECTORY ${pt}
  PROPERTIES FIXTURES_SETUP e2e_playthrough_2_read)
# The parlour's results show the gift beside the rows, the cellar's the rosette, each panel
# down over the play screen's bottom strip; the comic skipped, the end card waits on the
# diary's pages with "The End", the score, the thanks and its button.
add_e2e_check(e2e_playthrough_parlour_results e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-parlour-results.png sprite ${e2e_images}/gift.png 648 150 0
          same ${e2e_images}/panel_stats.png@32,84 100 690 400 750)
add_e2e_check(e2e_playthrough_cellar_results e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-cellar-results.png sprite ${e2e_images}/rosette.png 648 150 0
          same ${e2e_images}/panel_stats.png@32,84 100 690 400 750)
add_e2e_check(e2e_playthrough_end_card e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-end-card.png
          drawn ${paper} 60 250 480 350 1500
          drawn ${paper} 552 150 972 202 300
          drawn ${paper} 572 240 952 400 1500
          part ${e2e_images}/button_normal.png 662 640 0 0 20 56
          over ${e2e_images}/end_drawing.png ${paper} 70 336 0 0 400 380)
# The cellar's pipes in the cellar's iron-studded planks: the first pipe within its tile
# (its lower right corner bare); once turned whole, the pipes along the way (the first's arm
# to the cistern, the fourth and the eighth upright) and the water in the sixth's channel,
# then the game's message over it. The cellar's jars
# gathered into the
# card's slots. (The clock face with its parts, the parlour's inventory, the packed box,
# the cellar's door and the final comic are checked as the case 2 runs check theirs.)
add_e2e_check(e2e_playthrough_pipes_open e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-pipes-open.png part ${e2e_images}/mg_tile.png 332 250 66 66 96 96
          part ${e2e_images}/closeup_valve.png 212 90 0 0 600 20)
add_e2e_check(e2e_playthrough_pipes_won e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-pipes-won.png
          changed ${pt}/pt-pipes-open.png 342 293 372 307 300
          changed ${pt}/pt-pipes-open.png 476 310 488 345 300
          changed ${pt}/pt-pipes-open.png 676 310 688 345 300
          changed ${pt}/pt-pipes-open.png 545 197 570 203 100)
add_e2e_check(e2e_playthrough_pipes_done e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-pipes-done.png changed ${pt}/pt-pipes-open.png ${solved_band})
add_e2e_check(e2e_playthrough_jars_won e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-jars-won.png
          changed ${pt}/pt-jars-open.png 377 300 417 390 1000
          changed ${pt}/pt-jars-open.png 482 300 522 390 1000
          changed ${pt}/pt-jars-open.png 587 300 627 390 1000
          changed ${pt}/pt-jars-open.png 692 300 732 390 1000)
# The clock tower's games done, each of its things done in the tower: the gear cabinet
# open, the dial's rings in line, the pendulum's bob polished, the mantel clock's face whole.
# The parlour's (the sewing box open and packed, a cup lifted off the pea, the scales level,
# no moth at the lamp) and the cellar's (the valve running, the jars in order, the map
# spread, the stones' box open), each ticked.
# Eleven parts in their recesses in the tray (gone from their places in the scene); the last
# one in, the tower's clock whole, its wheels and hands back, over its own dial at the same
# size. The parlour's and the cellar's doors done: a game solved shows its tick (the sewing
# box, the valve, the jars), one skipped the skip's grey mark in its place.
set(clocktower_doors part ${e2e_images}/door_gearbox.png 176 416 96 0 144 64
  part ${e2e_images}/door_dial.png 392 136 96 0 144 48
  part ${e2e_images}/door_pendulum.png 392 450 96 0 144 64
  part ${e2e_images}/door_tiles.png 710 504 96 0 144 56)
set(parlour_doors part ${e2e_images}/door_sewing_box.png 254 568 48 0 96 36
  part ${e2e_images}/door_teatable.png 230 311 96 0 144 26
  part ${e2e_images}/door_shelf.png 582 222 96 0 144 40
  part ${e2e_images}/door_windowsill.png 60 266 96 0 144 40)
set(cellar_doors part ${e2e_images}/door_pipes.png 448 256 48 0 96 48
  part ${e2e_images}/door_jars.png 368 570 48 0 96 40
  part ${e2e_images}/door_map.png 280 250 96 0 144 40
  part ${e2e_images}/door_mosaic.png 855 572 96 0 144 36)
add_e2e_check(e2e_playthrough_clock_doors e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-clock-doors.png ${clocktower_doors}
          sprite ${e2e_images}/clock_tray.png 163 694 0)
add_e2e_check(e2e_playthrough_clock_parts e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-clock-parts.png
          sprite ${e2e_images}/obj_gear_big.png 177 696 0
          sprite ${e2e_images}/obj_bell.png 421 703 0
          same ${e2e_images}/clocktower.png 152 436 172 478
          same ${e2e_images}/clocktower.png 672 513 690 527)
add_e2e_check(e2e_playthrough_clock_mended e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-clock-mended.png
          part ${e2e_images}/clocktower_mended.png 382 30 0 0 280 280)
# The vase's count (its two places) on a dark badge on the light well: half as bright as
# the well there, the figure's light strokes in it.
add_e2e_check(e2e_playthrough_parlour_doors e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-parlour-doors.png ${parlour_doors}
          bright ${items_well} 567 696 581 710 30 70)
add_e2e_check(e2e_playthrough_jars_solved e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-jars-won.png changed ${pt}/pt-jars-open.png ${solved_band})
add_e2e_check(e2e_playthrough_cellar_doors e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-cellar-doors.png ${cellar_doors})
# No strip of doors at the right edge: the indoor places' close-ups open from things of
# the room, and the edge is the room's own.
add_e2e_check(e2e_playthrough_door_cases e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-clock-doors.png same ${e2e_images}/clocktower.png 956 40 1016 384)
add_e2e_check(e2e_playthrough_door_cases_parlour e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-parlour-doors.png same ${e2e_images}/parlour.png 938 46 956 384)
add_e2e_check(e2e_playthrough_door_cases_cellar e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-cellar-doors.png same ${e2e_images}/cellar.png 938 46 956 384)
# Where the parlour's gifts go before they are put there: each gift's shaded outline on both
# tables, on the mantel and on the sewing table; the cellar's iron hook the lamp hangs on.
# The parlour's wall: its cornice whole across the top, the wall clock, the shelf of china
# and the seascape over the mirror.
add_e2e_check(e2e_playthrough_parlour_wall e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-parlour-doors.png
          part ${e2e_images}/parlour.png 0 0 0 0 930 40
          part ${e2e_images}/parlour.png 0 0 634 40 930 270)
add_e2e_check(e2e_playthrough_gift_places e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-parlour-doors.png
          same ${e2e_images}/parlour.png 282 276 328 332 same ${e2e_images}/parlour.png 672 276 728 332
          same ${e2e_images}/parlour.png 826 392 874 452 same ${e2e_images}/parlour.png 408 508 432 532)
add_e2e_check(e2e_playthrough_lamp_hook e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-cellar-doors.png same ${e2e_images}/cellar.png 190 98 212 140)

# The clock tower's parts among the tower's clutter (the clock weight waits in the clock
# case), seven partly behind a can, a chain, a bottle, a jar, the rope or the bucket, none
# standing out; the parlour's places where the gifts go, two of them partly behind a book
# and a basket, the rest in the clear (the vase's second beside a bowl of fruit); and the
# five things the cellar hides, each partly behind the crate, a sack, the jars or the jug,
# outlined.
add_e2e_check(e2e_playthrough_clock_hidden e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-clock-doors.png
          scene ${e2e_images} ${scenes}/clocktower.xml 2
                gear_big,gear_small,hand_hour,hand_minute,mainspring,numeral_plate,pinion 140 100
                ${pt}/pt-clock-marked.png
  PROPERTIES FIXTURES_SETUP e2e_scene_marks)
add_e2e_check(e2e_playthrough_parlour_marked e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-parlour-doors.png
          scene ${e2e_images} ${scenes}/parlour.xml 4,6 book_stack,oil_lamp - -
                ${pt}/pt-parlour-marked.png
  PROPERTIES FIXTURES_SETUP e2e_scene_marks)
# The parlour's gifts put back: the vase on both tables (on the second, beside a bowl of
# fruit that covers none of it), the portrait on its nail, the candlestick on the mantel.
add_e2e_check(e2e_playthrough_parlour_placed e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-parlour-placed.png
          sprite ${e2e_images}/obj_vase.png 268 268 0 sprite ${e2e_images}/obj_vase.png 668 268 0
          scene ${e2e_images} ${scenes}/parlour.xml 4 book_stack,oil_lamp - - -
          sprite ${e2e_images}/obj_portrait.png 480 118 0
          sprite ${e2e_images}/obj_candlestick.png 818 388 0
  PROPERTIES FIXTURES_SETUP e2e_scene_marks)
add_e2e_check(e2e_playthrough_cellar_marked e2e_playthrough_2
  COMMAND e2e_check ${pt}/pt-cellar-doors.png
          scene ${e2e_images} ${scenes}/cellar.xml 4,6
                key_spot,lamp_spot,oil_spot,wick_spot,candle_spot - -
                ${pt}/pt-cellar-marked.png
  PROPERTIES FIXTURES_SETUP e2e_scene_marks)

add_e2e_script_run(e2e_playthrough_3 e2e_playthrough_3 Story/playthrough_3.script ${pt} 180
  GAME_RANDOM_SEED=9 E2E_KEEP_PREF=1)
set_tests_properties(e2e_playthrough_3 PROPERTIES FIXTURES_REQUIRED e2e_playthrough_2_read)
add_e2e_check(e2e_playthrough_3_files e2e_playthrough_3 COMMAND ${pt_files} anew WORKING_DIRECTORY ${pt})
# Bram made and selected under Mira; the stacking game's blocks and trash.
add_e2e_check(e2e_playthrough_players e2e_playthrough_3
  COMMAND e2e_check ${pt}/pt-players.png drawn ${harbour} 320 250 660 330 500)
add_e2e_check(e2e_playthrough_pyramid e2e_playthrough_3
  COMMAND e2e_check ${pt}/pt-pyramid.png
          sprite ${e2e_images}/mg_block_apex.png 252 118 0 sprite ${e2e_images}/mg_trash.png 252 440 0)

# The clock tower, the parlour and the cellar played as a hand plays them, each from its
# start: every part pressed a few pixels off its listed place where it shows, every gift
# carried from the inventory and dropped a few pixels off its place, the cellar's quest
# pressed step by step; each run ends on the level's results (its script fails otherwise).
foreach(place clock parlour cellar)
  add_e2e_script_run(e2e_${place}_by_hand e2e_${place}_by_hand Story/${place}_by_hand.script
    ${e2e_dir}/${place}_by_hand 120 GAME_RANDOM_SEED=3)
endforeach()
# The cellar's old stub candle in the niche is not the new one sought: a press on it is a
# miss, answered by the red cross where it went.
add_e2e_check(e2e_cellar_by_hand_niche_miss e2e_cellar_by_hand
  COMMAND e2e_check ${e2e_dir}/cellar_by_hand/cellar-niche-miss.png
          changed ${e2e_dir}/cellar_by_hand/cellar-niche.png 370 170 430 240 600)
