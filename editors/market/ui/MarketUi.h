// The income and comparative frames handed to their variants.
#pragma once

// Sets CreateFrame of the market income variants (plain and the bank's).
void RegisterMarketFrames();
