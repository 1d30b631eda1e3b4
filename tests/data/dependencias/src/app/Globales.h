#pragma once
#include "platform/db/Base.h"
