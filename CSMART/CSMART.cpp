#include "CSMART/CSMART.h"

extern "C" int csmart_read_all(CSMARTInfo*, int) {
    return 0;
}
