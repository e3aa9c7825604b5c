#include "engine/client/FbStatement.h"
#include "engine/session/Database.h"
#include "toolkit/core/Object.h"
