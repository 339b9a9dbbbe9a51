#pragma once
// The offer-set window lives with the other offer windows.
#include "offers/offer_windows.h"
