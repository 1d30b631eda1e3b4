#pragma once
#include "app/Globales.h"
