// The cards of LUMO mode that show the board: what it is, what is fitted, and its sensors.
#pragma once

#include "app/lumo/card.h"

ITEM_TEMPLATE BuildInformationCard(const CardPlace& place);
ITEM_TEMPLATE BuildSataCard(const CardPlace& place);
ITEM_TEMPLATE BuildTemperatureCard(const CardPlace& place);
ITEM_TEMPLATE BuildFanCard(const CardPlace& place);

// When the page has come to the screen: reads all sensors and sets the charts and fans going.
void StartStatusCards();
// Reads the next sensor, as some are slow. The cards change once in a round.
void RotateLumoInfoPanel();
void UpdateFanSpinners(bool on);
// Shows the processor fan's live curve, if the page exists.
void DrawFanGraphs();
