// Forms of the board's formset that the setup knows by their id.
#pragma once

#include "platform/uefi/hii.h"

enum BoardForm : EFI_FORM_ID {
  kFormRoot = 10001,  // Holds only the links to the menu's forms.
  kFormFavorites = 10003,
  kFormMain = 10004,
  kFormUnshown = 10005,
  kFormTuning = 10009,
  kFormAdvanced = 10010,
  kFormMonitor = 10013,
  kFormBoot = 10015,
  kFormTools = 10017,
  kFormExit = 10018,
  kFormUnlisted = 10019,
  kFormDeleteOptions = 10023,
  kFormLegacyPriorities = 10025,
  kFormDriverHealth = 10027,
  kFormControllerHealth = 10028,
  kFormProcessor = 10037,
  kFormDriveSecurity = 10077,
  kFormSmallPrint = 10078,  // Legal notices and the like.
  kFormBootConfiguration = 10085,
  kFormDramTimings = 10396,

  // Kept free for forms that make sense only from their link and hold no settings, like delete
  // options above. The reference board has none of them.
  kFormSpareLinked1 = 10022,
  kFormSpareLinked2 = 10024,
  kFormSpareLinked3 = 10038,
  kFormSpareLinked4 = 10254,
  // Kept free for a form of information, which is neither searched nor reviewed.
  kFormSpareInformation = 10270,
};
