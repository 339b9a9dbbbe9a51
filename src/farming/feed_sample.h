#pragma once
// Stand-in for an animal's feed bubble until the farming lands; that issue replaces this file.
#include "ui/cloud.h"

namespace sky {

class FeedSample : public Cloud {};

}  // namespace sky
