// The save and load commands: a whole relief between memory and a relief file.
#pragma once

void SaveRelief();
void LoadRelief();
