#include "common/Comun.h"
#include "operator/Guardar.h"
