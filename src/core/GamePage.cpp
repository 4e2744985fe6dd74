/*
 * Defines the page base's destructor out of line.
 */
#include "core/GamePage.h"

GamePage::~GamePage() = default;
