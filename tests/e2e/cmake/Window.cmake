# The window: full screen by its key, and runs through a real window on a virtual display.

# Alt+Enter from a script, headless: full screen, which is the wide frame on the virtual
# 1920 x 1080 desktop (the cursor moved by the game's offset), and the option stored.
add_e2e_script_run(e2e_fullscreen_key_headless e2e_key Window/fullscreen_key.script
  ${e2e_dir}/headless-key 120 ${e2e_player})
add_e2e_check(e2e_fullscreen_key_options e2e_key
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check_options.sh $<TARGET_FILE:datatool>
          ${e2e_dir}/headless-key/pref FullScreenMode=yes
  WORKING_DIRECTORY ${e2e_dir}/headless-key)
add_e2e_check(e2e_fullscreen_key_wide_frame e2e_key
  COMMAND e2e_check ${e2e_dir}/headless-key/wide.png sprite ${e2e_images}/cursor.png 768 698 0)

# Once through a real window on a virtual display, real clock: static pixels only.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME e2e_main_screen_sdl
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" sh ${CMAKE_CURRENT_SOURCE_DIR}/run_game.sh
            $<TARGET_FILE:tavelor2> ${CMAKE_CURRENT_SOURCE_DIR}/Window/sdl_smoke.script sdl
    WORKING_DIRECTORY ${e2e_dir}/sdl)
  set_tests_properties(e2e_main_screen_sdl PROPERTIES
    FIXTURES_SETUP e2e_sdl TIMEOUT 120
    ENVIRONMENT "SDL_RENDER_DRIVER=software;SDL_FRAMEBUFFER_ACCELERATION=0;${e2e_player};${e2e_lsan}")
  add_e2e_check(e2e_main_screen_sdl_pixels e2e_sdl
    COMMAND e2e_check ${e2e_dir}/sdl/main-sdl.png
            same ${harbour} 0 300 80 420
            drawn ${harbour} 212 40 812 104 400
            drawn ${harbour} 262 128 762 154 60)

  # The same stop requests through a window: no quit question waits for a person.
  file(MAKE_DIRECTORY ${e2e_dir}/stop-sdl)
  add_e2e_check(e2e_stop_request_sdl ""
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" sh ${CMAKE_CURRENT_SOURCE_DIR}/stop_request.sh
            $<TARGET_FILE:tavelor2> $<TARGET_FILE:datatool> sdl TERM INT
    WORKING_DIRECTORY ${e2e_dir}/stop-sdl
    PROPERTIES TIMEOUT 240 ENVIRONMENT
      "SDL_RENDER_DRIVER=software;SDL_FRAMEBUFFER_ACCELERATION=0;${e2e_lsan}")

  # The window carries the program's icon (res:MAINICON) for the desktop.
  find_program(XPROP xprop)
  if(XPROP)
    add_e2e_check(e2e_window_icon_sdl ""
      COMMAND ${XVFB_RUN} -a sh ${CMAKE_CURRENT_SOURCE_DIR}/Window/check_window_icon.sh
              $<TARGET_FILE:tavelor2> ${CMAKE_CURRENT_SOURCE_DIR}/Window/window_icon.script "128 x 128"
      PROPERTIES TIMEOUT 120 ENVIRONMENT
        "SDL_RENDER_DRIVER=software;SDL_FRAMEBUFFER_ACCELERATION=0;${e2e_lsan}")
  endif()

  # From the start to the first level's scene in a window (window_first_level.script): a
  # new player, the letter, the diary, the atelier with its silhouettes in the panel.
  set(sdl_level ${e2e_dir}/sdl-level)
  file(MAKE_DIRECTORY ${sdl_level})
  add_test(NAME e2e_first_level_sdl
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" sh ${CMAKE_CURRENT_SOURCE_DIR}/run_game.sh
            $<TARGET_FILE:tavelor2> ${CMAKE_CURRENT_SOURCE_DIR}/Window/window_first_level.script sdl
    WORKING_DIRECTORY ${sdl_level})
  set_tests_properties(e2e_first_level_sdl PROPERTIES
    FIXTURES_SETUP e2e_sdl_level TIMEOUT 240
    ENVIRONMENT "SDL_RENDER_DRIVER=software;SDL_FRAMEBUFFER_ACCELERATION=0;${e2e_lsan}")
  add_e2e_check(e2e_first_level_sdl_pixels e2e_sdl_level
    COMMAND e2e_check ${sdl_level}/window-atelier.png
            sprite ${e2e_images}/obj_wick_spool.png 834 182 0
            scene ${e2e_images} ${PROJECT_SOURCE_DIR}/data/scenes/atelier.xml 0
                  lantern,oil_can,teacup,teapot,candlestick,oil_lamp,candle,sugar_tin,wick_spool=0 - - -
            drawn ${items_well} 160 690 690 735 5000
            same ${items_well} 712 680 800 740)

  # A 1280 x 720 display without a window manager: the window opens at 960 x 720 in the
  # middle, the whole picture scaled; full screen covers the display with the wide frame
  # (1365 x 768 stretched to 1280 x 720). Script screenshots are the frames themselves,
  # and the display dumps show them scaled; clicks land where the script put them.
  find_program(XWD xwd)
  find_program(XWININFO xwininfo)
  if(XWD AND XWININFO)
    set(small ${e2e_dir}/sdl-small)
    file(MAKE_DIRECTORY ${small})
    add_test(NAME e2e_small_display_sdl
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" sh ${CMAKE_CURRENT_SOURCE_DIR}/Window/check_display.sh
              $<TARGET_FILE:tavelor2> ${CMAKE_CURRENT_SOURCE_DIR}/Window/display_1280x720.script
              960x720+160+0 1280x720+0+0
      WORKING_DIRECTORY ${small})
    set_tests_properties(e2e_small_display_sdl PROPERTIES
      FIXTURES_SETUP e2e_small TIMEOUT 180
      ENVIRONMENT "SDL_RENDER_DRIVER=software;SDL_FRAMEBUFFER_ACCELERATION=0;${e2e_player};${e2e_lsan}")
    add_e2e_check(e2e_small_display_window e2e_small
      COMMAND display_check ${small}/win.xwd picture ${small}/win.png 160 0 1120 720
              part 212 40 812 104 part 262 128 762 154
              drawn ${harbour} 212 40 812 104 400 drawn ${harbour} 262 128 762 154 60)
    add_e2e_check(e2e_small_display_full_screen e2e_small
      COMMAND display_check ${small}/full.xwd picture ${small}/full.png 0 0 1280 720
              part 382 40 982 104 part 432 128 932 154)
    add_e2e_check(e2e_small_display_window_click e2e_small
      COMMAND e2e_check ${small}/win.png sprite ${e2e_images}/cursor.png 598 698 0)
    add_e2e_check(e2e_small_display_full_screen_click e2e_small
      COMMAND e2e_check ${small}/full.png sprite ${e2e_images}/cursor.png 568 598 0)
  endif()
endif()
