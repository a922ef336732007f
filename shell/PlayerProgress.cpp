/*
 * Saves the chosen player files in a fixed order (high scores, then level records, then profiles)
 * inside one TFolderFlushBatch, so their shared folder is flushed once.
 */
#include "shell/PlayerProgress.h"

#include "foundation/SafeFile.h"
#include "shell/PlayerDataInterfaces.h"

void SavePlayerProgress(IGameScreenOwner* game, uint8_t what) {
  // A null game gives a null engine, so either case returns before any save.
  IEngine* engine = game ? game->GetEngine() : nullptr;
  if (!engine) return;
  // The files share their folder: it is flushed once, after the last.
  TFolderFlushBatch oneFolderFlush;
  if (what & pdHighScores)
    if (Ref<IHighScores> scores = game->GetHighScores()) scores->SaveToFile(engine);
  if (what & pdLevelRecords)
    if (Ref<ILevelRecords> records = game->GetLevelRecords()) records->SaveToFile(engine);
  if (what & pdProfiles)
    if (Ref<IUserProfileCollection> profiles = game->GetUserProfiles())
      profiles->SaveToFile(engine);
}
