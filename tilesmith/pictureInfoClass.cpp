#include "pictureInfoClass.h"
