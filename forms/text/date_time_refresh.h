// Keeps the date and time fields of the text-mode setup in step with the clock.
#pragma once

// Chained on HOOK_BEFORE_SETUP_PAGES.
void RouteDateTimeMethods();
