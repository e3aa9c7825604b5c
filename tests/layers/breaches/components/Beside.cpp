#include "service/DBxServc.h"
