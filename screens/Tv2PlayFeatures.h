#pragma once
// The play screen's feature units, composed: each keeps its own state and resets it when
// the scene is cleared; the presses go to them through TPlayPresses. The screen builds them over
// itself, its open approach and its carried item (kept in the screen's base, where the managers
// read them).

#include "screens/Tv2PlayAmulet.h"
#include "screens/Tv2PlayApproaches.h"
#include "screens/Tv2PlayCarriedItem.h"
#include "screens/Tv2PlayDelayedSwitches.h"
#include "screens/Tv2PlayHint.h"
#include "screens/Tv2PlayMiniGames.h"
#include "screens/Tv2PlayParts.h"
#include "screens/Tv2PlayPresses.h"
#include "screens/Tv2PlayScores.h"
#include "screens/Tv2PlayTimer.h"

struct TPlayFeatures {
  TPlayFeatures(TTv2GameplayScreen& screen, Ref<IWidget>& openApproach, Ref<IWidget>& carriedCopy,
                Ref<ISceneObjectDef>& carriedObject)
      : cursor(screen),
        timer(screen, widgets),
        scores(screen, widgets),
        hint(screen, widgets),
        amulet(screen, widgets, cursor),
        carried(screen, widgets, cursor, carriedCopy, carriedObject),
        miniGames(screen, widgets),
        approaches(screen, widgets, miniGames, openApproach),
        presses(screen, *this) {}

  TPlayWidgets widgets;
  TPlayLevelState level;
  TPlayCursor cursor;
  TPlayTimer timer;
  TPlayScores scores;
  TPlayHint hint;
  TPlayAmulet amulet;
  TPlayCarriedItem carried;
  TPlayMiniGames miniGames;
  TPlayApproaches approaches;
  TPlayDelayedSwitches delayed;
  TPlayPresses presses;
};
