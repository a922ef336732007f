# Levels as the player plays them: won, lost and played again, their panels, quests and
# close-ups, the effects of finds, hints and misses, untimed play, the inventory, the
# second case's places.

# After a level (levels.script, seeded, a new player Mira, timed): t1 won, then t2 lost (six
# misses cost a share of its time, then the time runs out), played again over the in-game
# menu, the options and the high scores, and won.
set(levels ${e2e_dir}/levels)
add_e2e_script_run(e2e_levels_headless e2e_levels LevelsAndEffects/levels.script ${levels} 360 GAME_RANDOM_SEED=9)
# t1's statistics: her name heading the right-hand column as the scores head the left;
# Odile's card at its foot with its seal; three shapes in the light frame's row, three in
# the tea frame's, nothing in a third (she has two categories), against the bare results
# panel.
set(stats_panel ${e2e_images}/panel_stats.png@32,84)
add_e2e_check(e2e_levels_won e2e_levels
  COMMAND e2e_check ${levels}/stats-t1.png
          sprite ${e2e_images}/av_odile.png 772 496 0
          sprite ${e2e_images}/levelstat_seal.png 632 560 0
          part ${e2e_images}/levelstat_card.png 716 480 20 240 220 248
          drawn ${stats_panel} 600 112 940 144 300
          drawn ${stats_panel} 100 112 460 144 300
          drawn ${stats_panel} 610 190 860 230 300
          drawn ${stats_panel} 610 250 860 290 300
          same ${stats_panel} 610 310 860 350)
# t2's six careless clicks cost 30 s of its eight minutes, and the level goes on: the
# market as it began, its timer still running on the panel (the script checks the screen).
add_e2e_check(e2e_levels_penalty_fair e2e_levels
  COMMAND e2e_check ${levels}/t2-penalty.png
          like ${levels}/t2-first.png 20 20 940 600 3000
          changed ${levels}/t2-first.png 880 690 955 722 20)
# t2 lost in timed play: the consolation on a board of its own over the market just lost,
# darkened (its stalls and its awnings alike), and no results panel, row nor caption of a
# row above it; the board stands clear of the panel below, its list of what was left.
add_e2e_check(e2e_levels_lost e2e_levels
  COMMAND e2e_check ${levels}/stats-t2-lost.png
          part ${e2e_images}/panel_lost.png 192 214 0 0 640 22
          drawn ${e2e_images}/panel_lost.png@192,214 212 242 812 306 300
          bright ${levels}/t2-first.png 40 90 990 206 36 52
          bright ${levels}/t2-first.png 40 414 990 600 36 52
          bright ${levels}/t2-first.png 30 70 330 130 36 52)
# The options opened from the in-game menu: the market waits darkened behind them, left of
# the dialog, not the main menu's harbour.
add_e2e_check(e2e_levels_options_over_level e2e_levels
  COMMAND e2e_check ${levels}/options-over-level.png
          bright ${levels}/t2-first.png 20 90 180 600 15 50)
# t2 played again: its score text (on the status line, right of its caption) is back at
# t1's total, as when t2 first began, and not the total of later finds.
add_e2e_check(e2e_levels_score_back e2e_levels
  COMMAND e2e_check ${levels}/t2-again.png
          changed ${levels}/t2-apples-risen.png 78 637 148 661 40
          same ${levels}/t2-first.png 10 630 148 662)
# The timed high scores over the untimed: a fourth row, Mira's, where the untimed table
# (three rows) ends, and nothing below it.
add_e2e_check(e2e_levels_high_scores e2e_levels
  COMMAND e2e_check ${levels}/highscores-timed.png
          changed ${levels}/highscores-untimed.png 262 306 762 338 200
          same ${levels}/highscores-untimed.png 262 338 762 580)
# The in-game menu's buttons over the level, dimmed beside them, the task's line below it
# whole, as the level shows it; t2 won: Bastien's card and his third category; the two
# apples in his fourth row (fruit), and nothing but the teacup and the kettle in the tea row.
add_e2e_check(e2e_levels_menu e2e_levels
  COMMAND e2e_check ${levels}/menu.png drawn ${room} 420 250 600 290 500
          like ${levels}/t2-again.png 150 622 600 652 20
          bright ${levels}/t2-again.png 20 120 180 560 55 75)
add_e2e_check(e2e_levels_won_again e2e_levels
  COMMAND e2e_check ${levels}/stats-t2.png
          sprite ${e2e_images}/av_bastien.png 772 496 0
          drawn ${stats_panel} 600 306 720 346 200
          drawn ${stats_panel} 600 366 720 406 200
          same ${stats_panel} 760 246 900 286)
add_e2e_check(e2e_levels_files e2e_levels
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/LevelsAndEffects/check_levels.sh $<TARGET_FILE:datatool> ${levels}/pref
  WORKING_DIRECTORY ${levels})
# The market's games. The quest text above the game at a game's first opening of a play and
# gone by the time its skip button shows; none at the crate's second opening in the lost
# play, where the untouched game looks as it does later under its skip button; the crate's
# quest again in the new play. Each skipped game's button right of its approach; the compare
# game won: its frame still open, the found cup faded and "Solved!" under the board (its band
# lies on the frame under the board).
set(quest_band 232 48 792 80)
foreach(game stall barrel awning)
  add_e2e_check(e2e_levels_${game}_quest e2e_levels
    COMMAND e2e_check ${levels}/t2-${game}-quest.png
            changed ${levels}/t2-${game}-skip.png ${quest_band} 300)
  add_e2e_check(e2e_levels_${game}_skip e2e_levels
    COMMAND e2e_check ${levels}/t2-${game}-skip.png
            drawn ${e2e_images}/market.png 870 564 960 588 200)
endforeach()
# The quest's band lies above the boards: the word search's letters, and the gems' frame
# down to its tray's first row (the gems themselves settle meanwhile), show under it as
# they do once it has gone.
add_e2e_check(e2e_levels_awning_board_clear e2e_levels
  COMMAND e2e_check ${levels}/t2-awning-quest.png
          like ${levels}/t2-awning-skip.png 232 110 792 420 20)
add_e2e_check(e2e_levels_stall_board_clear e2e_levels
  COMMAND e2e_check ${levels}/t2-stall-quest.png
          like ${levels}/t2-stall-skip.png 232 110 792 180 20)
# The four lights, the shell and the anchor charm found: the three names left have risen
# into the first column, the apples ("2 Apples", their count once) on its last line (its
# "2" where the names above begin), and the other columns are empty.
add_e2e_check(e2e_levels_apples_risen e2e_levels
  COMMAND e2e_check ${levels}/t2-apples-risen.png
          drawn ${items_well} 172 728 186 748 20
          same ${items_well} 380 680 780 760)
add_e2e_check(e2e_levels_crate_quest_once e2e_levels
  COMMAND e2e_check ${levels}/t2-crate-quest.png changed ${levels}/t2-crate-again.png ${quest_band} 300)
add_e2e_check(e2e_levels_crate_no_second_quest e2e_levels
  COMMAND e2e_check ${levels}/t2-crate-again.png like ${levels}/t2-crate-skip.png ${quest_band} 20)
add_e2e_check(e2e_levels_crate_quest_again e2e_levels
  COMMAND e2e_check ${levels}/t2-crate-quest-again.png
          changed ${levels}/t2-crate-skip.png ${quest_band} 300)
add_e2e_check(e2e_levels_crate_won e2e_levels
  COMMAND e2e_check ${levels}/t2-crate-won.png
          part ${e2e_images}/closeup_crate.png 212 90 0 0 600 20
          changed ${levels}/t2-crate-skip.png 252 130 332 210 2000
          changed ${levels}/t2-crate-skip.png 232 506 792 560 20000)
# A click on the compare game's board beside its differences is a miss, answered where it
# happened with the play screen's red stars.
add_e2e_check(e2e_levels_crate_miss e2e_levels
  COMMAND e2e_check ${levels}/t2-crate-miss.png changed ${levels}/t2-crate-skip.png 332 190 412 270 40)

# What the play screen shows when the player acts (effects_play.script, the atelier, timed,
# a new player, seeded). fx-start.png is the scene before any of it.
set(fx ${e2e_dir}/effects)
set(fx_start ${fx}/fx-start.png)
add_e2e_script_run(e2e_effects_play e2e_effects_play LevelsAndEffects/effects_play.script ${fx} 240 GAME_RANDOM_SEED=9)
# The level opens under its place's name, wider than a short one ("The atelier" would end
# inside 452..572). The status line's board, solid over the scene's foot, the captions of the
# score and of the objects left on it, the Menu and Diary buttons whole at its end, each
# with its label; the panel's frame where nothing stands on it, the well's empty end right
# of the silhouettes, the clock of timed play on its dial.
add_e2e_check(e2e_effects_title e2e_effects_play
  COMMAND e2e_check ${fx}/fx-title.png
          drawn ${e2e_images}/atelier.png 392 345 450 378 60
          drawn ${e2e_images}/atelier.png 574 345 632 378 60)
set(panel_button ${e2e_images}/button_panel_normal.png)
set(status_board ${e2e_images}/status_band.png@0,619)
add_e2e_check(e2e_effects_panel e2e_effects_play
  COMMAND e2e_check ${fx_start}
          same ${status_board} 632 622 656 672
          part ${e2e_images}/panel_play.png 0 675 4 4 18 93
          drawn ${status_board} 12 637 60 657 60
          drawn ${status_board} 660 637 700 657 40
          part ${panel_button} 818 627 3 8 9 30 part ${panel_button} 818 627 86 8 93 30
          part ${panel_button} 920 627 3 8 9 30 part ${panel_button} 920 627 86 8 93 30
          drawn ${panel_button}@818,627 842 634 890 652 40
          drawn ${panel_button}@920,627 944 634 992 652 40
          same ${items_well} 712 680 800 760
          drawn ${panel_frame} 968 686 1008 728 300)
# A single miss at (600, 500), on the table's edge: its mark of red stars about the press
# (left of and above the pointer, which hides the rest), a red cross a player cannot miss
# (its left arms), then gone.
add_e2e_check(e2e_effects_miss e2e_effects_play
  COMMAND e2e_check ${fx}/fx-miss.png
          changed ${fx_start} 572 474 596 526 40 changed ${fx_start} 590 474 630 496 30
          tint 578 478 598 522 r 120)
add_e2e_check(e2e_effects_miss_gone e2e_effects_play
  COMMAND e2e_check ${fx}/fx-miss-gone.png
          like ${fx_start} 560 460 596 540 5 like ${fx_start} 596 460 640 496 5)
# The hint's arrow on its way (over the workbench's drawers); then the ring of stars about
# the teapot (700, 480), either side of it and above its lid.
add_e2e_check(e2e_effects_hint_flight e2e_effects_play
  COMMAND e2e_check ${fx}/fx-hint-flight.png
          changed ${fx_start} 372 580 420 608 150
          like ${fx_start} 466 306 574 340 20)
add_e2e_check(e2e_effects_hint_ring e2e_effects_play
  COMMAND e2e_check ${fx}/fx-hint-ring.png
          changed ${fx_start} 648 440 672 520 40
          changed ${fx_start} 728 440 752 520 40
          changed ${fx_start} 680 424 720 440 10)
# A find at (150, 200): the ring about the click, the caption above the pointer.
add_e2e_check(e2e_effects_find e2e_effects_play
  COMMAND e2e_check ${fx}/fx-find.png
          changed ${fx_start} 100 180 125 220 30
          changed ${fx_start} 152 152 250 178 300)
# Three finds in a row: the first combo step's label over the scene.
add_e2e_check(e2e_effects_combo e2e_effects_play
  COMMAND e2e_check ${fx}/fx-combo.png changed ${fx_start} 360 285 470 330 800)
# Found objects go to the panel: the teacup on its way (over the table's end, far from
# where it stood), the oil can landed in its place in the panel (the sixth), no longer a
# silhouette.
add_e2e_check(e2e_effects_flight e2e_effects_play
  COMMAND e2e_check ${fx}/fx-flight.png
          changed ${fx_start} 556 478 604 510 300
          changed ${fx_start} 405 700 451 744 500)
# The teapot's caption (from (700, 430)) is not drawn over the cupboard's close-up opened
# right after: the place is as the close-up shows it two seconds later.
add_e2e_check(e2e_effects_closeup e2e_effects_play
  COMMAND e2e_check ${fx}/fx-closeup.png like ${fx}/fx-skip-bar.png 745 432 800 462 20)
# The skip button, right of the close-up: the buttons' face, its two ends apart about its
# text, its bar filled to a third (from x 865) over its groove.
add_e2e_check(e2e_effects_skip_bar e2e_effects_play
  COMMAND e2e_check ${fx}/fx-skip-bar.png
          changed ${fx_start} 850 568 884 600 60
          changed ${fx_start} 940 568 974 600 60
          part ${e2e_images}/skip_face.png 846 564 0 2 36 38
          part ${e2e_images}/skip_face.png 677 564 264 2 298 38
          part ${e2e_images}/skip_bar.png 865 606 0 0 20 6
          part ${e2e_images}/skip_groove.png 865 606 60 0 80 6)
# Six quick misses: the penalty's text over a scene dimmed, not blacked out.
add_e2e_check(e2e_effects_penalty e2e_effects_play
  COMMAND e2e_check ${fx}/fx-penalty.png
          changed ${fx_start} 262 305 760 345 2000
          bright ${fx_start} 760 440 900 480 20 80
          bright ${fx_start} 60 400 140 440 20 80)
# The amulet's "ready" sign, whole; its darkness with the pointer in each corner: lit about
# the pointer, dark in the three other corners. The pointer's corner may outshine the room
# by the pointer and its crystal.
add_e2e_check(e2e_effects_amulet_sign e2e_effects_play
  COMMAND e2e_check ${fx}/fx-amulet-sign.png sprite ${e2e_images}/amulet_sign.png 808 708 1)
# Under the amulet its help stands on a plate over the item strip, not over the scene where
# the dolls hide: its words written across the strip, the amulet's own button beside it left
# as the strip was.
add_e2e_check(e2e_effects_amulet_help e2e_effects_play
  COMMAND e2e_check ${fx}/fx-amulet-tr.png
          drawn ${fx_start} 190 712 770 734 1500
          bright ${fx_start} 804 696 862 748 40 400)
# The crystal by the pointer on the panel's amulet button: drawn above and right of the
# arrow's head, off what the arrow points at, nothing of it over the panel's lower edge.
add_e2e_check(e2e_effects_amulet_crystal e2e_effects_play
  COMMAND e2e_check ${fx}/fx-amulet-panel.png
          changed ${fx}/fx-amulet-br.png 846 684 874 712 150
          like ${fx}/fx-amulet-br.png 826 750 880 762 0)
set(tl 20 20 80 80)
set(tr 944 20 1004 80)
set(bl 20 560 80 618)
set(br 944 560 1004 618)
foreach(corner tl tr bl br)
  set(checks)
  foreach(other tl tr bl br)
    if(other STREQUAL corner)
      list(APPEND checks bright ${fx_start} ${${other}} 20 130)
    else()
      list(APPEND checks bright ${fx_start} ${${other}} 0 12)
    endif()
  endforeach()
  add_e2e_check(e2e_effects_amulet_${corner} e2e_effects_play
    COMMAND e2e_check ${fx}/fx-amulet-${corner}.png ${checks})
endforeach()

# Untimed play (play_untimed.script, the atelier, a new player, seeded): the panel's frame
# bare where the timer and the clock stand in timed play, the Menu button whole above.
set(untimed ${e2e_dir}/untimed)
add_e2e_script_run(e2e_play_untimed e2e_play_untimed LevelsAndEffects/play_untimed.script ${untimed} 180
  GAME_RANDOM_SEED=9)
add_e2e_check(e2e_play_untimed_no_clock e2e_play_untimed
  COMMAND e2e_check ${untimed}/untimed-start.png
          part ${e2e_images}/panel_play.png 0 675 878 4 1020 60
          part ${panel_button} 818 627 3 8 9 30 part ${panel_button} 818 627 86 8 93 30)
# The counter at the atelier's start: 6, what the panel asks for (the hidden dolls left
# out), as it shows in untimed play over the same scene.
add_e2e_check(e2e_effects_counter "e2e_effects_play;e2e_play_untimed"
  COMMAND e2e_check ${fx_start} like ${untimed}/untimed-start.png 708 637 742 661 10)

# The inventory's hover caption (effects_inventory.script, the parlour, for Mira after case
# 1): shown over the lamp glass, gone when the pointer leaves, shown again when it returns.
set(inv ${e2e_dir}/effects_inventory)
add_e2e_script_run(e2e_effects_inventory e2e_effects_inventory LevelsAndEffects/effects_inventory.script ${inv}
  240 ${case2_env} "E2E_PROFILES=${CMAKE_CURRENT_SOURCE_DIR}/case2_profile.xml")
add_e2e_check(e2e_effects_inventory_caption e2e_effects_inventory
  COMMAND e2e_check ${inv}/inv-caption.png changed ${inv}/inv-before.png 130 652 255 676 300)
add_e2e_check(e2e_effects_inventory_left e2e_effects_inventory
  COMMAND e2e_check ${inv}/inv-left.png like ${inv}/inv-before.png 100 645 300 680 10)
add_e2e_check(e2e_effects_inventory_again e2e_effects_inventory
  COMMAND e2e_check ${inv}/inv-again.png like ${inv}/inv-caption.png 100 645 300 680 10)
# The lamp glass placed last, taken from under its caption: no caption over the empty
# panel, where the items stood before (right of the score, which has grown; below the goal
# line, which now names the thimble still to find).
add_e2e_check(e2e_effects_inventory_last e2e_effects_inventory
  COMMAND e2e_check ${inv}/inv-last-placed.png like ${inv}/inv-before.png 172 662 300 674 10
          same ${items_well} 160 683 420 747)

# The second case's levels opened through the game (case2.script), for Mira right after
# case 1 (case2_profile.xml), seeded: the parts tray waiting in the panel and the blued
# wheel at its hiding place; the gear cabinet's quest text, then its skip button; the wheel
# flown into the tray; the parlour's inventory in its fixed order (ending with a light
# candlestick, the portrait's dark picture, the vase), shrunk to the parchment and clear of
# its top and bottom; the sewing
# box packed, its tin in the last compartment, under "Solved!" (its band on the frame under the board), then the
# close-up closed by itself and the sewing box's door ticked; the stacking game of the
# extras, its back button above it.
set(case2 ${e2e_dir}/case2)
add_e2e_script_run(e2e_case2_headless e2e_case2 LevelsAndEffects/case2.script ${case2} 240 ${case2_env}
  "E2E_PROFILES=${CMAKE_CURRENT_SOURCE_DIR}/case2_profile.xml")
# The parts tray (600 x 56) stands whole in the panel at its own size, each lost part's
# recess in it, nothing drawn beside it on the panel's well.
set(clocktower ${e2e_images}/clocktower.png)
add_e2e_check(e2e_case2_clock_face e2e_case2
  COMMAND e2e_check ${case2}/case2-clocktower.png
          sprite ${e2e_images}/clock_tray.png 163 694 0
          same ${items_well} 160 689 860 693 same ${items_well} 160 752 860 755)
# The clock tower's pendulum hangs from the clock, its bob (the pendulum's door) clear of
# the floor.
add_e2e_check(e2e_case2_pendulum e2e_case2
  COMMAND e2e_check ${case2}/case2-clocktower.png part ${clocktower} 0 0 505 286 520 448
          part ${e2e_images}/door_pendulum.png 488 450 0 0 48 64)
# The clock tower's dial and the parlour's window, not the room's wall.
add_e2e_check(e2e_case2_places e2e_case2
  COMMAND e2e_check ${case2}/case2-clocktower.png
          part ${clocktower} 0 0 400 40 620 130 drawn ${room} 400 40 620 130 5000)
add_e2e_check(e2e_case2_parlour_place e2e_case2
  COMMAND e2e_check ${case2}/case2-parlour.png
          part ${e2e_images}/parlour.png 0 0 90 60 270 300 drawn ${room} 90 60 270 300 10000)
add_e2e_check(e2e_case2_quest e2e_case2
  COMMAND e2e_check ${case2}/case2-gears-quest.png
          changed ${case2}/case2-gears-skip.png 232 48 792 80 300)
add_e2e_check(e2e_case2_skip_button e2e_case2
  COMMAND e2e_check ${case2}/case2-gears-skip.png
          drawn ${e2e_images}/clocktower.png 870 564 960 588 200)
# Each close-up is the thing it opens from: the clock tower's gear cabinet about the gears,
# the parlour's sewing box about the packing game (the top and bottom edges whole).
add_e2e_check(e2e_case2_clock_closeup e2e_case2
  COMMAND e2e_check ${case2}/case2-gears-skip.png
          part ${e2e_images}/closeup_gear_cabinet.png 212 90 0 0 600 20
          part ${e2e_images}/closeup_gear_cabinet.png 212 90 0 420 600 440)
add_e2e_check(e2e_case2_parlour_closeup e2e_case2
  COMMAND e2e_check ${case2}/case2-packing.png
          part ${e2e_images}/closeup_sewing_box.png 212 90 0 0 600 20
          part ${e2e_images}/closeup_sewing_box.png 212 90 0 420 600 440)
# The blued wheel in its recess at the tray's left end, gone from the bench.
add_e2e_check(e2e_case2_part_on_face e2e_case2
  COMMAND e2e_check ${case2}/case2-clock-part.png
          sprite ${e2e_images}/obj_gear_big.png 177 696 0
          same ${clocktower} 152 436 172 478)
add_e2e_check(e2e_case2_inventory e2e_case2
  COMMAND e2e_check ${case2}/case2-parlour.png
          drawn ${items_well} 445 695 467 747 300 bright ${items_well} 445 695 467 747 75 100
          drawn ${items_well} 500 696 548 746 2000 bright ${items_well} 500 696 548 746 25 65
          drawn ${items_well} 580 718 602 747 400
          same ${items_well} 160 689 860 693 same ${items_well} 160 752 860 755)
add_e2e_check(e2e_case2_packed e2e_case2
  COMMAND e2e_check ${case2}/case2-packed.png sprite ${e2e_images}/mg_box.png 602 300 0
          changed ${case2}/case2-packing.png 232 506 792 560 20000)
add_e2e_check(e2e_case2_packed_done e2e_case2
  COMMAND e2e_check ${case2}/case2-packed-done.png
          part ${e2e_images}/door_sewing_box.png 254 568 48 0 96 36
          same ${e2e_images}/parlour.png 400 340 480 420)
add_e2e_check(e2e_case2_pyramid e2e_case2
  COMMAND e2e_check ${case2}/case2-pyramid.png
          sprite ${e2e_images}/mg_block_apex.png 252 118 0 sprite ${e2e_images}/mg_block_a.png 332 118 0
          sprite ${e2e_images}/mg_block_b.png 412 118 0 sprite ${e2e_images}/mg_block_c.png 492 118 0
          sprite ${e2e_images}/mg_trash.png 252 440 0
          part ${e2e_images}/button_small_normal.png 825 676 0 0 24 48)
# The sill's lamp clicked while the tea tray's close-up still showed, which only closed
# it, then again: the sill's close-up is open, its night window's moon where the parlour's
# wall was.
add_e2e_check(e2e_case2_door_after_closing e2e_case2
  COMMAND e2e_check ${case2}/case2-door-after-closing.png
          bright ${e2e_images}/parlour.png 620 180 650 210 200 900)
# Leaving the level asks under a title on a panel that ends above the status line; the
# level shows dimmed around it and below the in-game menu's panel, its status line too.
add_e2e_check(e2e_case2_query e2e_case2
  COMMAND e2e_check ${case2}/case2-query.png
          part ${e2e_images}/panel_small.png 232 200 0 285 560 300
          part ${e2e_images}/panel_small.png 232 200 0 0 18 300
          drawn ${e2e_images}/panel_small.png@232,200 300 220 720 276 400
          bright ${case2}/case2-clock-part.png 20 300 200 500 30 75
          bright ${case2}/case2-clock-part.png 240 584 780 616 30 75
          bright ${case2}/case2-clock-part.png 160 624 590 670 30 75)

# A task's level opened by the script straight from the start (play-task): the market of t2
# fills the screen above the panel; a misspelt case ends the run with the closest name.
set(play_task ${e2e_dir}/play_task)
add_e2e_script_run(e2e_play_task_headless e2e_play_task LevelsAndEffects/play_task.script ${play_task} 120
  GAME_RANDOM_SEED=9)
add_e2e_check(e2e_play_task_market e2e_play_task
  COMMAND e2e_check ${play_task}/market.png like ${e2e_images}/market.png 100 0 940 60 100)
# The atelier's easel (easel.script): its things on their outlines win it. Three placed,
# no message shows over the board; the fourth placed, the message's band does.
set(easel ${e2e_dir}/easel)
add_e2e_script_run(e2e_easel_headless e2e_easel LevelsAndEffects/easel.script ${easel} 120 GAME_RANDOM_SEED=9)
add_e2e_check(e2e_easel_arranged e2e_easel
  COMMAND e2e_check ${easel}/easel-three.png
          like ${easel}/easel-open.png 500 506 640 560 0
          part ${e2e_images}/mg_moth.png 282 150 0 0 80 80
          changed ${easel}/easel-solved.png 500 506 640 560 1000)
# A close-up opened as the level starts (door_at_once.script): neither the level's title
# nor its line of what to do stands across it, then or while the line would still show; the
# close-up's middle over its frame's bed looks as it does once both are long gone.
set(door ${e2e_dir}/door_at_once)
add_e2e_script_run(e2e_door_at_once_headless e2e_door_at_once LevelsAndEffects/door_at_once.script ${door} 120
  GAME_RANDOM_SEED=9)
add_e2e_check(e2e_door_at_once_no_plate e2e_door_at_once
  COMMAND e2e_check ${door}/door-at-once.png like ${door}/door-later.png 250 258 480 384 0
          like ${door}/door-later.png 780 258 800 384 0
          like ${door}/door-after.png 250 258 480 384 0)
file(MAKE_DIRECTORY ${e2e_dir}/play_task_unknown)
add_e2e_check(e2e_play_task_unknown ""
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/run_game.sh $<TARGET_FILE:tavelor2>
          ${CMAKE_CURRENT_SOURCE_DIR}/LevelsAndEffects/play_task_unknown.script headless
  WORKING_DIRECTORY ${e2e_dir}/play_task_unknown
  PROPERTIES TIMEOUT 60 ENVIRONMENT "${e2e_lsan}" PASS_REGULAR_EXPRESSION
    "script line 2: play-task c1_lantren/t1: no case \"c1_lantren\" in data\\\\ini\\\\scenarios\\\\default.ini; did you mean \"c1_lantern\"\\?")

# Presses on the status board over the scene's foot (status_board.script): the board takes
# them, so that six in a row are no careless clicks: the scene's middle, where the
# penalty's text would stand, and the board about the presses, where a miss's stars would
# be, as they were before them.
set(board ${e2e_dir}/status_board)
add_e2e_script_run(e2e_status_board e2e_status_board LevelsAndEffects/status_board.script ${board} 120)
add_e2e_check(e2e_status_board_no_miss e2e_status_board
  COMMAND e2e_check ${board}/board-pressed.png
          like ${board}/board-start.png 240 290 790 360 20
          like ${board}/board-start.png 560 622 700 672 20)

# The searched places found by a hand (hand_atelier.script, hand_market.script,
# hand_garden.script, seeded): every wanted thing of the atelier, the market and the garden
# pressed a few pixels off the place its scene lists. The atelier and the market are left
# with their dolls only: their panels' wells bare and the amulet's sign lit; the garden's
# level is won (its script waits for the results).
foreach(place atelier market garden)
  set(hand_${place} ${e2e_dir}/hand_${place})
  add_e2e_script_run(e2e_hand_${place}_run e2e_hand_${place} LevelsAndEffects/hand_${place}.script
    ${hand_${place}} 240 GAME_RANDOM_SEED=3)
endforeach()
foreach(place atelier market)
  add_e2e_check(e2e_hand_${place}_found e2e_hand_${place}
    COMMAND e2e_check ${hand_${place}}/hand-${place}.png same ${items_well} 160 684 800 740
            sprite ${e2e_images}/amulet_sign.png 808 708 0)
endforeach()
