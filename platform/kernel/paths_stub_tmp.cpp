#include "kernel/dospath.h"
namespace zq::kernel { void ReloadPathConfiguration() {} }
