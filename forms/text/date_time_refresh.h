// The mode of the text-mode date, time and number fields once the setup pages have been prepared.
#pragma once

// Date and number fields then paint nothing, a number field only refreshes its value, and a date or
// time field takes a select anywhere on its row. It lasts until the driver is unloaded.
inline bool DateTimeMethodsRouted = false;

// Chained on HOOK_BEFORE_SETUP_PAGES.
inline void RouteDateTimeMethods() { DateTimeMethodsRouted = true; }
