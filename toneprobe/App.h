#pragma once

#include "ui/Application.h"

// The toneprobe application object; everything it does is the framework's.
class App : public Application {};
