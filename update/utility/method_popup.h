// The choice between an update from a drive and one from the Internet.
#pragma once

// Over the utility's page, which is the current one.
void ShowUpdateMethodPopup();
