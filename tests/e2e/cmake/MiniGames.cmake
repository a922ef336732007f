# The mini-games: the gallery's games won, failed and skipped, and the dolls' game of the
# diary.

# The mini-game gallery with a fixed seed (gallery.script): every game opened from its
# button, led through a failure and won; then (gallery_skip.script) every game but the
# pyramid skipped: a skip earns no tick, the stages are gone and the
# gallery's own "Back" shows again.
set(gallery ${e2e_dir}/gallery)
set(tick ${e2e_images}/check_normal.png)
set(board ${e2e_images}/gallery_board.png)
set(plate ${e2e_images}/gallery_plate.png)
add_e2e_script_run(e2e_gallery_headless e2e_gallery MiniGames/gallery.script
  ${gallery} 180 GAME_RANDOM_SEED=5 ${e2e_player})
add_e2e_script_run(e2e_gallery_skip_headless e2e_gallery_skip MiniGames/gallery_skip.script
  ${gallery}/skip 180 GAME_RANDOM_SEED=5 ${e2e_player})
# No tick before anything is played; an open game covers the gallery.
add_e2e_check(e2e_gallery_start e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-0.png part ${board} 2 94 174 24 206 56
          part ${board} 2 94 174 546 206 578
          drawn ${waves} 20 110 170 158 2000)
add_e2e_check(e2e_gallery_open e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-pick-open.png drawn ${waves} 232 110 792 510 100000)
# Escape in the gallery (gallery_escape.script): an open game shows its own "Back" and not
# the gallery's (where that one stands, the shade over the dark harbour is as dark as the
# harbour: the button's face would show half as bright again); Escape leaves the
# game for the gallery, whose "Back" shows again; Escape again leaves for the main menu.
add_e2e_script_run(e2e_gallery_escape_headless e2e_gallery_escape MiniGames/gallery_escape.script
  ${gallery}/escape 120 GAME_RANDOM_SEED=5 ${e2e_player})
add_e2e_check(e2e_gallery_escape e2e_gallery_escape
  COMMAND e2e_check ${gallery}/escape/escape-open.png
          bright ${waves} 437 690 587 738 80 115
          drawn ${waves} 560 570 680 595 1000)
add_e2e_check(e2e_gallery_escape_left e2e_gallery_escape
  COMMAND e2e_check ${gallery}/escape/escape-left.png
          same ${waves} 232 100 792 196
          drawn ${waves} 445 697 580 728 1000)
# A miss at the moths reddens the ring that stands for the pointer, where it was clicked.
add_e2e_check(e2e_gallery_shooter_missed e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-shooter-missed.png tint 670 410 730 470 r 150)
# The refused tin goes back where it was taken from, and not where it was dropped: at once
# it shows red there with a word at the foot of the board, then plain.
add_e2e_check(e2e_gallery_package_refused e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-package-refused.png
          changed ${gallery}/gallery-package-open.png 272 140 332 200 2000
          changed ${gallery}/gallery-package-open.png 332 468 692 492 1000
          like ${gallery}/gallery-package-open.png 432 400 512 460 0)
add_e2e_check(e2e_gallery_package_refused_gone e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-package-back.png sprite ${e2e_images}/mg_box.png 262 130 0
          like ${gallery}/gallery-package-open.png 432 430 512 510 0)
add_e2e_check(e2e_gallery_won e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-won.png
          sprite ${tick} 176 118 0 sprite ${tick} 176 350 0 sprite ${tick} 176 408 0
          sprite ${tick} 176 466 0 sprite ${tick} 176 524 0 sprite ${tick} 176 582 0
          sprite ${tick} 176 640 0 sprite ${tick} 176 176 0 sprite ${tick} 176 234 0
          sprite ${tick} 176 292 0 same ${waves} 232 100 792 196
          drawn ${waves} 445 697 580 728 1000)
# An open game keeps its goal in view on a plate under its frame. The pairs' cards lie
# face down (their backs); the first card clicked turns up (its face, ringed in gold); a
# key and a moth that do not pair flash the board red and both turn back after a look.
add_e2e_check(e2e_gallery_goal_and_feedback e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-pick-open.png changed ${gallery}/gallery-0.png 240 536 780 558 5000)
add_e2e_check(e2e_gallery_pick_face_down e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-pick-open.png
          part ${e2e_images}/mg_pair_cards.png 206 124 84 0 168 112
          part ${e2e_images}/mg_pair_cards.png 218 376 420 0 504 112)
add_e2e_check(e2e_gallery_pick_selected e2e_gallery
  COMMAND e2e_check ${gallery}/gs-pick-play.png
          part ${e2e_images}/mg_pair_cards.png 206 12 92 196 160 216
          like ${gallery}/gallery-pick-open.png 406 124 490 236 0)
add_e2e_check(e2e_gallery_pick_wrong e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-pick-wrong.png
          changed ${gallery}/gallery-pick-open.png 560 240 780 340 20000
          changed ${gallery}/gallery-pick-open.png 300 140 364 220 1000
          changed ${gallery}/gallery-pick-open.png 532 140 596 220 1000)
add_e2e_check(e2e_gallery_pick_turned_back e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-pick-back.png
          part ${e2e_images}/mg_pair_cards.png 206 124 84 0 168 112
          part ${e2e_images}/mg_pair_cards.png 522 124 0 90 84 112)
# The compare game: a click beside its differences buzzes and glows red where it fell (and
# only there); each difference found is ringed on both sides.
add_e2e_check(e2e_gallery_compare_miss e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-compare-miss.png
          changed ${gallery}/gallery-compare-open.png 342 200 402 260 1500
          like ${gallery}/gallery-compare-open.png 560 240 780 340 0)
add_e2e_check(e2e_gallery_compare_found e2e_gallery
  COMMAND e2e_check ${gallery}/gs-compare-play.png
          part ${e2e_images}/mg_cmp_cup.png 252 50 0 80 80 160
          part ${e2e_images}/mg_cmp_cup_odd.png 536 50 0 80 80 160
          like ${gallery}/gallery-compare-open.png 412 410 492 490 0)
# Its tally under the pictures counts the differences found; the solved band hides the
# goal's words whole: over two games' different goals it is the same.
add_e2e_check(e2e_gallery_compare_tally e2e_gallery
  COMMAND e2e_check ${gallery}/gs-compare-play.png
          changed ${gallery}/gallery-compare-open.png 498 480 528 502 10
          like ${gallery}/gallery-compare-open.png 450 480 495 502 0)
add_e2e_check(e2e_gallery_solved_band e2e_gallery
  COMMAND e2e_check ${gallery}/gs-compare-won.png
          same ${gallery}/gs-package-won.png 240 536 410 558)
# While the win is held, the stage's Skip, Back and line have stepped aside.
add_e2e_check(e2e_gallery_win_held_alone e2e_gallery
  COMMAND e2e_check ${gallery}/gs-package-won.png
          changed ${gallery}/gs-package-play.png 338 566 476 598 2000
          changed ${gallery}/gs-package-play.png 548 566 686 598 2000
          changed ${gallery}/gs-package-play.png 380 628 640 656 300)
# The sequence's lantern lights up: its halo round it, its glass ablaze and still red.
add_e2e_check(e2e_gallery_simon_lit e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-simon-lit.png
          changed ${gallery}/gallery-simon-wrong.png 350 150 470 270 2000
          tint 385 185 440 240 r 2600)
# Opened, the sequence waits with its words over the board, no lantern lit yet.
add_e2e_check(e2e_gallery_simon_waits e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-simon-watch.png
          like ${gallery}/gallery-simon-wrong.png 350 150 470 270 200
          like ${gallery}/gallery-simon-wrong.png 550 330 670 450 200
          changed ${gallery}/gallery-simon-wrong.png 312 278 712 342 500)
# Won, a game says so over its board before the gallery ticks it.
add_e2e_check(e2e_gallery_pick_solved e2e_gallery
  COMMAND e2e_check ${gallery}/gs-pick-won.png
          changed ${gallery}/gs-pick-play.png 250 506 780 560 15000)
# Seconds after the win the finished board and its band still stand, with the Continue
# the player clicks; that click leaves the board for the gallery's own page.
add_e2e_check(e2e_gallery_pick_held e2e_gallery
  COMMAND e2e_check ${gallery}/gs-pick-held.png
          same ${gallery}/gs-pick-won.png 250 120 780 558
          changed ${gallery}/gs-pick-won.png 440 564 584 604 2000)
add_e2e_check(e2e_gallery_pick_left e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-pick-left.png
          same ${gallery}/gallery-0.png 240 210 780 490)
# The gallery's page: the hint on one line on its plate (its words there, no word left alone
# on a second line), the greeting between the two portraits, the title on its plaque.
add_e2e_check(e2e_gallery_hint e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-0.png drawn ${plate}@232,200 292 452 732 474 300
          part ${plate} 232 200 16 276 544 300
          part ${e2e_images}/av_odile.png 262 236 0 0 128 160
          part ${e2e_images}/av_bastien.png 634 236 0 0 128 160
          drawn ${plate}@232,200 400 240 624 400 300
          part ${e2e_images}/title_plaque.png 232 16 0 0 40 80)
add_e2e_check(e2e_gallery_skipped e2e_gallery_skip
  COMMAND e2e_check ${gallery}/skip/gallery-skipped.png
          part ${board} 2 94 174 24 206 56 part ${board} 2 94 174 314 206 346
          part ${board} 2 94 174 372 206 404 part ${board} 2 94 174 430 206 462
          part ${board} 2 94 174 488 206 520 part ${board} 2 94 174 546 206 578
          part ${board} 2 94 174 82 206 114 part ${board} 2 94 174 140 206 172
          part ${board} 2 94 174 198 206 230 part ${board} 2 94 174 256 206 288
          same ${waves} 232 100 792 196)
# The pyramid offers the skip the other games offer; skipped, it earns no tick either.
add_e2e_check(e2e_gallery_pyramid_skip e2e_gallery_skip
  COMMAND e2e_check ${gallery}/skip/gallery-pyramid-open.png
          part ${e2e_images}/button_small_normal.png 332 560 0 0 12 48)
add_e2e_check(e2e_gallery_pyramid_skipped e2e_gallery_skip
  COMMAND e2e_check ${gallery}/skip/gallery-pyramid-skipped.png part ${board} 2 94 174 256 206 288
          same ${waves} 232 100 792 196)
# Opened again once skipped, the pairs game starts afresh: no band over the frame, its skip
# button and its caption as at the first opening.
add_e2e_check(e2e_gallery_reopened_done e2e_gallery_skip
  COMMAND e2e_check ${gallery}/skip/gallery-pairs-again.png
          same ${gallery}/skip/gallery-pairs-open.png 212 100 812 670)
# The stacking game's things drawn whole along its top (bell, cup, jar, box).
add_e2e_check(e2e_gallery_pyramid_things e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-pyramid-emptied.png
          sprite ${e2e_images}/mg_block_apex.png 252 118 0 sprite ${e2e_images}/mg_block_a.png 332 118 0
          sprite ${e2e_images}/mg_block_b.png 412 118 0 sprite ${e2e_images}/mg_block_c.png 492 118 0)
# A jigsaw piece put into its cell lights the frame's rim, even when it joins no neighbour
# (against the same rim before any drop).
add_e2e_check(e2e_gallery_jigsaw_joined e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-jigsaw-unpick.png
          changed ${gallery}/gallery-jigsaw-open.png 244 280 250 420 300)
# Match three: its tray fills the frame below the counter, a gem whole in its 60-pixel
# cell, the store of gems above the board unseen (the counter's band and the frame's top
# as the open game shows them in any other game).
add_e2e_check(e2e_gallery_match3_lid e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-match3-back.png
          part ${e2e_images}/mg_gem_big0.png 272 184 0 0 60 60
          part ${e2e_images}/mg_jewel_tray.png 260 172 0 0 504 10
          part ${e2e_images}/mg_jewel_tray.png 260 172 0 314 504 324
          like ${gallery}/gallery-pick-open.png 382 90 642 110 0)
# A selected gem is ringed by a gold frame inside its cell.
add_e2e_check(e2e_gallery_match3_selected e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-match3-selected.png
          changed ${gallery}/gallery-match3-back.png 336 184 388 188 150
          changed ${gallery}/gallery-match3-back.png 336 240 388 244 150)
# The gems still to clear are counted down over the tray (it showed 30 before).
add_e2e_check(e2e_gallery_match3_counted e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-match3-won.png
          changed ${gallery}/gallery-match3-back.png 570 126 614 154 40)

# The gallery's games 11 to 15 with a fixed seed (gallery_11_15.script): jars, shells,
# rhythm, gears and tiles led through a failure and won; then (gallery_11_15_skip.script)
# each skipped. Won, their ticks stand beside the buttons; skipped, they earn none; the
# stages are gone either way.
set(ticks_11_15 sprite ${tick} 176 698 0 sprite ${tick} 816 118 0 sprite ${tick} 816 176 0
    sprite ${tick} 816 234 0 sprite ${tick} 816 292 0 same ${waves} 232 100 792 196)
set(no_ticks_11_15 part ${board} 2 94 174 604 206 636 part ${board} 802 94 14 24 46 56
    part ${board} 802 94 14 82 46 114 part ${board} 802 94 14 140 46 172
    part ${board} 802 94 14 198 46 230 same ${waves} 232 100 792 196)
add_e2e_script_run(e2e_gallery_11_15_headless e2e_gallery_11_15 MiniGames/gallery_11_15.script
  ${gallery}/g1115 180 GAME_RANDOM_SEED=5 ${e2e_player})
add_e2e_script_run(e2e_gallery_11_15_skip_headless e2e_gallery_11_15_skip
  MiniGames/gallery_11_15_skip.script ${gallery}/g1115-skip 180 GAME_RANDOM_SEED=5 ${e2e_player})
# The card shows the task, four jars at half size in a row over their numbers, the card
# bare right of them; the shelf's five jars stand whole.
add_e2e_check(e2e_gallery_11_15_task_card e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/g1115-jars-wrong.png
          drawn ${e2e_images}/mg_parts.png@262,118 582 140 612 190 400
          drawn ${e2e_images}/mg_parts.png@262,118 632 140 662 190 400
          drawn ${e2e_images}/mg_parts.png@262,118 682 140 712 190 400
          drawn ${e2e_images}/mg_parts.png@262,118 732 140 762 190 400
          same ${e2e_images}/mg_parts.png@262,118 600 240 770 256
          sprite ${e2e_images}/mg_jar_plum.png 252 290 0
          sprite ${e2e_images}/mg_jar_apricot.png 357 290 0
          sprite ${e2e_images}/mg_jar_gooseberry.png 567 290 0
          sprite ${e2e_images}/mg_jar_blue.png 672 290 0)
# The clock face's left middle (the IX), diagonal to the hole, stays in the top left
# corner where the scramble put it; the face's top left corner at the right of the middle
# row.
set(clock_face ${e2e_images}/mg_clock_face.png)
add_e2e_check(e2e_gallery_11_15_tiles_refused e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/g1115-tiles-refused.png
          part ${clock_face} 352 50 0 100 100 200 part ${clock_face} 572 260 0 0 100 100)
add_e2e_check(e2e_gallery_11_15_tiles_blocked e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/g1115-tiles-blocked.png
          changed ${gallery}/g1115/g1115-tiles-refused.png 362 160 442 240 2000)
# Won, the clock face is whole: the ninth tile stands in the corner the hole kept.
add_e2e_check(e2e_gallery_11_15_tiles_whole e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/gs-tiles-won.png part ${clock_face} 372 170 200 200 300 240)
# The gears' free pin is a brass peg; the middle gear put on the pin where nothing meshes
# is back in the tray, glowing red round its teeth (against the same board once the gears
# are set).
# The hands' shaft shows its hands under its label; with the small gear on it at the win,
# the label stays uncovered.
add_e2e_check(e2e_gallery_11_15_gears_pin e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/g1115-gears-trap.png sprite ${e2e_images}/mg_pin.png 445 298 0
          changed ${gallery}/g1115/gs-gears-won.png 607 266 622 280 100
          sprite ${e2e_images}/mg_hands_shaft.png 487 211 0
          like ${gallery}/g1115/gs-gears-won.png 442 182 548 208 0)
# A wrong cup flushes the tea table red (against the same cloth once the round is played).
add_e2e_check(e2e_gallery_11_15_shells_wrong e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/g1115-shells-wrong.png
          changed ${gallery}/g1115/gs-thimble-play.png 560 400 740 460 5000)
add_e2e_check(e2e_gallery_11_15_won e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/g1115-won.png ${ticks_11_15})
add_e2e_check(e2e_gallery_11_15_skipped e2e_gallery_11_15_skip
  COMMAND e2e_check ${gallery}/g1115-skip/g1115-skipped.png ${no_ticks_11_15})
# The rings, tokens, graphs, scales, matchmaker and words of the gallery
# (gallery_puzzles.script): each won (the tokens skipped), then each skipped.
set(puzzles ${e2e_dir}/gallery_puzzles)
add_e2e_script_run(e2e_gallery_puzzles_headless e2e_gallery_puzzles MiniGames/gallery_puzzles.script
  ${puzzles} 180 GAME_RANDOM_SEED=5 ${e2e_player})
add_e2e_script_run(e2e_gallery_puzzles_skip_headless e2e_gallery_puzzles_skip
  MiniGames/gallery_puzzles_skip.script ${puzzles}/skip 180 GAME_RANDOM_SEED=5 ${e2e_player})
# Seven ticks in the right column from (816, 350) down.
set(puzzle_ticks sprite ${tick} 816 350 0 sprite ${tick} 816 408 0 sprite ${tick} 816 466 0
    sprite ${tick} 816 524 0 sprite ${tick} 816 582 0 sprite ${tick} 816 640 0
    sprite ${tick} 816 698 0)
# None of them there once skipped.
set(no_puzzle_ticks part ${board} 802 94 14 256 46 288 part ${board} 802 94 14 314 46 346
    part ${board} 802 94 14 372 46 404 part ${board} 802 94 14 430 46 462
    part ${board} 802 94 14 488 46 520 part ${board} 802 94 14 546 46 578
    part ${board} 802 94 14 604 46 636)
# The rings: key 1 turned, its rod turns key 2 with it while key 3 stays; key 3 turned
# last moves only itself (key 2 as before).
add_e2e_check(e2e_gallery_puzzles_rings_linked e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-rings-first.png
          changed ${puzzles}/gs-rings-play.png 272 260 372 360 300
          changed ${puzzles}/gs-rings-play.png 402 260 502 360 300
          like ${puzzles}/gs-rings-play.png 532 260 632 360 0)
add_e2e_check(e2e_gallery_puzzles_rings_last e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gs-rings-won.png
          changed ${puzzles}/gallery-rings-turned.png 532 260 632 360 300
          like ${puzzles}/gallery-rings-turned.png 402 260 502 360 0)
# The ticks show the matches; no client's name is left beside the matchmaker's tick; the
# stages are gone.
add_e2e_check(e2e_gallery_puzzles_won e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-puzzles-won.png ${puzzle_ticks}
          same ${waves} 622 582 800 618 part ${board} 802 94 0 488 10 524 same ${waves} 232 100 792 196)
# The moth dragged past the block's right edge lies inside it, its right side on the edge.
add_e2e_check(e2e_gallery_puzzles_mover_dropped e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-mover-dropped.png
          part ${e2e_images}/mg_moth.png 712 170 0 0 80 80)
# The tokens' outlines painted faintly where each thing goes; the moth and the key put on
# theirs; the cup and the bell not yet (their outlines as at the start); all four put, the
# game is won.
add_e2e_check(e2e_gallery_puzzles_mover_arranged e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-mover-two.png
          part ${e2e_images}/mg_moth.png 282 150 0 0 80 80
          part ${e2e_images}/mg_key.png 282 360 0 0 80 38
          like ${puzzles}/gallery-mover-open.png 272 250 372 350 0
          like ${puzzles}/gallery-mover-open.png 382 350 482 450 0
          changed ${puzzles}/gs-mover-won.png 272 250 372 350 1000)
# The matchmaker names its client as it opens, on a plate under the cards over the board
# (which the scales' same board shows bare there), Skip and Back where the other stages have
# them. Nothing of the stage reaches the Pipes entry and its tick (which show through the
# shade as under any other open game); the scales' small weight whole at its size.
add_e2e_check(e2e_gallery_puzzles_category_start e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-category-open.png
          drawn ${puzzles}/gallery-scales-open.png 240 468 420 490 1000
          part ${e2e_images}/button_small_normal.png 332 560 0 0 12 48
          part ${e2e_images}/button_small_normal.png 542 560 0 0 12 48)
add_e2e_check(e2e_gallery_puzzles_category_clear e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-category-wrong.png
          like ${puzzles}/gallery-scales-refused.png 20 560 210 622 0)
add_e2e_check(e2e_gallery_puzzles_weight e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gs-scales-play.png
          sprite ${e2e_images}/mg_weight6.png 652 170 0)
# The moth refused by the scales flushes the board red (against the same board later).
add_e2e_check(e2e_gallery_puzzles_scales_refused e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-scales-refused.png
          changed ${puzzles}/gs-scales-play.png 420 180 560 300 5000)
# Two boxes on the scales: their copy lies on the left pan, which has gone down; once the
# weight balances them, the banner stands dark under the board (not still fading in). The
# balance's foot stands clear of the board's lower frame (as the matchmaker's same board
# shows it).
add_e2e_check(e2e_gallery_puzzles_scales_loaded e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gs-scales-play.png tint 412 346 512 440 r 300
          like ${puzzles}/gs-category-play.png 470 493 575 505 0)
# ... and the beam tips with the pans: about its pivot, its arms and the needle hanging
# from it stand otherwise than once it is level again.
add_e2e_check(e2e_gallery_puzzles_beam_tips e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gs-scales-play.png
          changed ${puzzles}/gs-scales-won.png 505 324 540 382 200)
add_e2e_check(e2e_gallery_puzzles_banner_over e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gs-scales-won.png
          bright ${puzzles}/gs-scales-play.png 240 506 400 560 0 70)
# CAT found: its band lies over its letters and the gaps between them while FOX is dragged;
# DOG's band down its column too.
add_e2e_check(e2e_gallery_puzzles_word_kept e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gs-words-play.png
          changed ${puzzles}/gs-words-open.png 365 140 371 190 150
          changed ${puzzles}/gs-words-open.png 437 140 443 190 150
          changed ${puzzles}/gs-words-open.png 306 342 356 348 150)
# Letters that make no word let go: those letters turn red, a letter never selected does
# not. Words found fill their slots in the list beside the letters (CAT's, the first).
add_e2e_check(e2e_gallery_puzzles_word_miss e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-words-miss.png
          tint 520 134 720 198 r 1500
          like ${puzzles}/gs-words-open.png 660 422 724 486 0)
add_e2e_check(e2e_gallery_puzzles_word_listed e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gs-words-play.png
          changed ${puzzles}/gs-words-open.png 730 170 786 206 200)
add_e2e_check(e2e_gallery_puzzles_skipped e2e_gallery_puzzles_skip
  COMMAND e2e_check ${puzzles}/skip/gallery-puzzles-skipped.png ${no_puzzle_ticks}
          same ${waves} 232 100 792 196)

# The voodoo page's game (voodoo.script), for Mira after case 1 with the thirteen dolls
# found (voodoo_profile.xml): the page with every doll and the skip button; the game in
# play, the roses paired and gone, the skies still there; won: only the moth doll left, the
# result's text over the rules, the skip gone. A second run on the same folder
# (voodoo_kept.script): the page shows the game won again, no new game; users.dat keeps
# "won". Skipped (voodoo_skip.script, another folder): the unpaired dolls stay, the skip
# gone, the result's text another than the win's, users.dat keeps "skipped".
set(voodoo ${e2e_dir}/voodoo)
set(voodoo_skip ${e2e_dir}/voodoo_skip)
set(voodoo_env "E2E_DATATOOL=$<TARGET_FILE:datatool>"
  "E2E_PROFILES=${CMAKE_CURRENT_SOURCE_DIR}/MiniGames/voodoo_profile.xml")
set(journal_paper ${e2e_images}/dolls_card.png)
add_e2e_script_run(e2e_voodoo_headless e2e_voodoo MiniGames/voodoo.script ${voodoo} 240 ${voodoo_env})
add_e2e_script_run(e2e_voodoo_kept_headless e2e_voodoo_kept MiniGames/voodoo_kept.script ${voodoo} 240
  ${voodoo_env} E2E_KEEP_PREF=1)
set_tests_properties(e2e_voodoo_kept_headless PROPERTIES FIXTURES_REQUIRED e2e_voodoo)
add_e2e_script_run(e2e_voodoo_skip_headless e2e_voodoo_skip MiniGames/voodoo_skip.script ${voodoo_skip} 240
  ${voodoo_env})
add_e2e_check(e2e_voodoo_page e2e_voodoo
  COMMAND e2e_check ${voodoo}/voodoo-page.png
          sprite ${e2e_images}/pg_doll_rose.png 120 230 0
          sprite ${e2e_images}/pg_doll_moth.png 390 230 0
          sprite ${e2e_images}/pg_doll_ash.png 780 360 0
          part ${e2e_images}/button_small_normal.png 754 564 0 0 12 48)
# The dolls' tab takes the hidden people's tab's place beside the map's: no gap.
add_e2e_check(e2e_voodoo_tabs e2e_voodoo
  COMMAND e2e_check ${voodoo}/voodoo-page.png
          part ${e2e_images}/diary_tab_normal.png 190 14 0 0 12 48
          same ${e2e_images}/diary_bg.png 340 14 490 62)
add_e2e_check(e2e_voodoo_play e2e_voodoo
  COMMAND e2e_check ${voodoo}/voodoo-play.png
          part ${journal_paper} 80 100 40 130 96 202
          part ${journal_paper} 80 100 265 260 321 332
          sprite ${e2e_images}/pg_doll_sky.png 210 230 0
          sprite ${e2e_images}/pg_doll_sky.png 165 360 0)
# A wrong pair answered in words under the dolls, both dolls back in their places.
add_e2e_check(e2e_voodoo_wrong e2e_voodoo
  COMMAND e2e_check ${voodoo}/voodoo-wrong.png
          drawn ${voodoo}/voodoo-page.png 120 436 460 464 300
          sprite ${e2e_images}/pg_doll_rose.png 120 230 0
          sprite ${e2e_images}/pg_doll_sky.png 210 230 0)
# The pairs counted as they are freed, one line over the other on the left page: one freed,
# five left, where the page said none and six.
add_e2e_check(e2e_voodoo_pairs_counted e2e_voodoo
  COMMAND e2e_check ${voodoo}/voodoo-play.png
          changed ${voodoo}/voodoo-page.png 238 488 280 532 100
          changed ${voodoo}/voodoo-page.png 238 538 280 582 100)
add_e2e_check(e2e_voodoo_won e2e_voodoo
  COMMAND e2e_check ${voodoo}/voodoo-won.png
          sprite ${e2e_images}/pg_doll_moth.png 262 270 0
          drawn ${journal_paper}@80,100 150 160 240 360 500
          part ${journal_paper} 524 100 16 130 72 202
          part ${journal_paper} 524 100 156 260 212 332
          changed ${voodoo}/voodoo-page.png 574 470 894 530 100
          part ${journal_paper} 524 100 246 470 396 518)
add_e2e_check(e2e_voodoo_kept "e2e_voodoo;e2e_voodoo_kept"
  COMMAND e2e_check ${voodoo}/voodoo-kept.png like ${voodoo}/voodoo-won.png 80 100 944 640 50)
add_e2e_check(e2e_voodoo_files "e2e_voodoo;e2e_voodoo_kept"
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/MiniGames/check_voodoo.sh $<TARGET_FILE:datatool> ${voodoo}/pref won
  WORKING_DIRECTORY ${voodoo})
add_e2e_check(e2e_voodoo_skipped "e2e_voodoo_skip;e2e_voodoo"
  COMMAND e2e_check ${voodoo_skip}/voodoo-skipped.png
          part ${journal_paper} 80 100 40 130 96 202
          sprite ${e2e_images}/pg_doll_sky.png 210 230 0
          sprite ${e2e_images}/pg_doll_moth.png 390 230 0
          part ${journal_paper} 524 100 246 470 396 518
          changed ${voodoo}/voodoo-won.png 574 470 894 530 100)
add_e2e_check(e2e_voodoo_skip_files e2e_voodoo_skip
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/MiniGames/check_voodoo.sh $<TARGET_FILE:datatool> ${voodoo_skip}/pref skipped
  WORKING_DIRECTORY ${voodoo_skip})

# Wrong moves answered where they are made, selections marked, longer puzzles: a jar taken
# out of the card's order glows red till put back, and the card numbers its jars; the gallery's pipes
# carry water down the way once the ninth piece turns; a mark out of the path's reach glows
# red, and the way walked shows as a trail; a picked gem stands in a gold ring; a block
# the card lacks turns the stack red; the studs still tangled after three of six moves
# keep the game open; a category not the client's flushes red, one of hers is ticked.
add_e2e_check(e2e_gallery_11_15_jar_wrong e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/g1115-jars-wrong.png
          changed ${gallery}/g1115/gs-gathering-play.png 446 320 460 380 200
          drawn ${e2e_images}/mg_parts.png@262,118 587 200 607 228 30)
# The glow stays on the jar taken out of order until it is put back (a while later it
# is there in full).
add_e2e_check(e2e_gallery_11_15_jar_wrong_stays e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/g1115-jars-still.png
          changed ${gallery}/g1115/gs-gathering-play.png 446 320 460 380 600)
# "Put back" takes down the note that asked for it, under the shelf.
add_e2e_check(e2e_gallery_11_15_jar_note_put_away e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/g1115-jars-put-back.png
          changed ${gallery}/g1115/g1115-jars-still.png 300 466 720 494 2000)
# The rhythm: a click with no light on the line flushes the board red (beside the lanes);
# each key is marked with the click it takes; the count, caught and to go, moves on.
add_e2e_check(e2e_gallery_11_15_rhythm_missed e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/g1115-rhythm-missed.png
          changed ${gallery}/g1115/gs-rhythm-play.png 240 130 295 200 1500)
add_e2e_check(e2e_gallery_11_15_rhythm_keys e2e_gallery_11_15
  COMMAND e2e_check ${gallery}/g1115/gs-rhythm-play.png
          drawn ${e2e_images}/mg_rhythm.png@242,415 312 462 352 488 30
          drawn ${e2e_images}/mg_rhythm.png@382,415 452 462 492 488 30
          changed ${gallery}/g1115/gs-rhythm-won.png 685 258 755 290 50
          changed ${gallery}/g1115/gs-rhythm-won.png 685 322 755 354 50)
# The pipes' win held: its Back and Skip put away under the band, as every other game's are.
add_e2e_check(e2e_gallery_pipes_won_held e2e_gallery
  COMMAND e2e_check ${gallery}/gs-pipes-held.png
          changed ${gallery}/gs-pipes-won.png 600 566 680 598 300
          changed ${gallery}/gs-pipes-won.png 350 566 460 598 300)
add_e2e_check(e2e_gallery_pipes_flow e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-pipes-flow.png
          changed ${gallery}/gallery-pipes-nearly.png 378 305 386 345 100
          changed ${gallery}/gallery-pipes-nearly.png 676 410 688 448 200)
add_e2e_check(e2e_gallery_xmatch_selected e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-xmatch-selected.png
          changed ${gallery}/gs-xmatch-play.png 578 230 584 258 50)
# The word that the pipes are solved waits for the water: while the last pipe above the
# bucket is still dry the goal's plate stands bare; once the word shows, that pipe runs.
# Its band reaches the frame's sides, the corner studs under it (the band's colour there).
add_e2e_check(e2e_gallery_pipes_water_first e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-pipes-running.png
          like ${gallery}/gallery-pipes-nearly.png 250 506 780 560 0)
add_e2e_check(e2e_gallery_pipes_won_after_water e2e_gallery
  COMMAND e2e_check ${gallery}/gs-pipes-won.png
          changed ${gallery}/gallery-pipes-running.png 676 356 688 392 100
          changed ${gallery}/gallery-pipes-running.png 250 506 780 560 15000
          like ${gallery}/gs-pipes-won.png@-20,0 214 508 230 530 0
          like ${gallery}/gs-pipes-won.png@20,0 794 508 810 530 0)
# Gem lines: the stones lie in a honeycomb, the second column half a cell lower than the
# first (the red at the foot of the first, the green at the foot of the second).
add_e2e_check(e2e_gallery_xmatch_grid e2e_gallery
  COMMAND e2e_check ${gallery}/gallery-xmatch-selected.png
          part ${e2e_images}/mg_gem0.png 352 388 0 0 48 48
          part ${e2e_images}/mg_gem1.png 410 416 0 0 48 48)
add_e2e_check(e2e_gallery_puzzles_path_wrong e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-path-wrong.png
          changed ${puzzles}/gs-graph_path-play.png 752 380 772 400 200)
add_e2e_check(e2e_gallery_puzzles_path_trail e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gs-graph_path-play.png
          changed ${puzzles}/gallery-path-wrong.png 330 348 348 366 60)
# A step onto the plain mark above shows its trail; the click back on the start takes it
# away again.
add_e2e_check(e2e_gallery_puzzles_path_step_back e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-path-stepped.png
          changed ${puzzles}/gallery-path-back.png 333 241 345 253 40)
add_e2e_check(e2e_gallery_puzzles_ravel_open e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-graph-half.png drawn ${waves} 232 110 792 510 100000)
add_e2e_check(e2e_gallery_puzzles_category_marks e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-category-wrong.png
          changed ${puzzles}/gs-category-play.png 300 275 460 295 1000)
# Light on Milo's card is refused by his books: no tick, and his card says why under it.
add_e2e_check(e2e_gallery_puzzles_category_no_match e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-category-milo.png
          changed ${puzzles}/gallery-category-open.png 540 274 745 302 150)
# Untangle: the cords are pinned on a cork board (its top edge clear of them), and a cord
# is thick (the crossed one across the middle covers its 7 rows of cork).
add_e2e_check(e2e_gallery_puzzles_ravel_cords e2e_gallery_puzzles
  COMMAND e2e_check ${puzzles}/gallery-graph-crossed.png
          part ${e2e_images}/mg_pinboard.png 246 124 0 0 532 12
          drawn ${e2e_images}/mg_pinboard.png@246,124 520 300 560 307 250)

# The gallery's board games won as a hand plays them (gallery_hand.script): drags in uneven
# moves let go 10 to 15 pixels off, clicks a few pixels off; one wrong move in each.
set(hand ${gallery}/hand)
add_e2e_script_run(e2e_gallery_hand_headless e2e_gallery_hand MiniGames/gallery_hand.script
  ${hand} 180 GAME_RANDOM_SEED=5 ${e2e_player})
# All six won: their ticks beside their buttons.
add_e2e_check(e2e_gallery_hand_won e2e_gallery_hand
  COMMAND e2e_check ${hand}/hand-gallery-won.png
          sprite ${tick} 176 176 0 sprite ${tick} 176 350 0 sprite ${tick} 176 466 0
          sprite ${tick} 816 234 0 sprite ${tick} 816 292 0 sprite ${tick} 816 408 0)
# The tin that did not fit is back where it was taken from.
add_e2e_check(e2e_gallery_hand_package_refused e2e_gallery_hand
  COMMAND e2e_check ${hand}/hand-package-refused.png sprite ${e2e_images}/mg_box.png 262 130 0)
# Each win says so over its board, where the goal stood while it was played.
foreach(game package gears jigsaw tiles pyramid mover)
  add_e2e_check(e2e_gallery_hand_${game}_solved e2e_gallery_hand
    COMMAND e2e_check ${hand}/hand-${game}-won.png
            changed ${hand}/hand-${game}-play.png 250 506 780 560 15000)
endforeach()

# The gallery's other sixteen games won as a hand plays them (gallery_hand_more.script): the
# seeded runs' moves, every click a few pixels off, every drag a hand's, the rings dragged
# round their centres as their goal says.
set(hand_more ${gallery}/hand_more)
add_e2e_script_run(e2e_gallery_hand_more_headless e2e_gallery_hand_more
  MiniGames/gallery_hand_more.script ${hand_more} 240 GAME_RANDOM_SEED=5 ${e2e_player})
# All sixteen won: their ticks beside their buttons.
add_e2e_check(e2e_gallery_hand_more_won e2e_gallery_hand_more
  COMMAND e2e_check ${hand_more}/hm-gallery-won.png
          sprite ${tick} 176 118 0 sprite ${tick} 176 234 0 sprite ${tick} 176 292 0
          sprite ${tick} 176 408 0 sprite ${tick} 176 524 0 sprite ${tick} 176 582 0
          sprite ${tick} 176 640 0 sprite ${tick} 176 698 0 sprite ${tick} 816 118 0
          sprite ${tick} 816 176 0 sprite ${tick} 816 350 0 sprite ${tick} 816 466 0
          sprite ${tick} 816 524 0 sprite ${tick} 816 582 0 sprite ${tick} 816 640 0
          sprite ${tick} 816 698 0)
# Each win held on its board: the band over the goal's plate, against the board in play.
foreach(shots pick:play simon:play shooter:play pipes:0 compare:play match3:0 xmatch:play
        jars:play thimble:play rhythm:play rings:play untangle:0 paths:play scales:play
        category:play words:open)
  string(REPLACE ":" ";" parts ${shots})
  list(GET parts 0 game)
  list(GET parts 1 before)
  add_e2e_check(e2e_gallery_hand_more_${game}_solved e2e_gallery_hand_more
    COMMAND e2e_check ${hand_more}/hm-${game}-won.png
            changed ${hand_more}/hm-${game}-${before}.png 250 506 780 560 15000)
endforeach()
