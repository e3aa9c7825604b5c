#pragma once

#include "editor/Form1.h"
