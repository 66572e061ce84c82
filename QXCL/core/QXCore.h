// Start-up of the class library core: registers every core module's classes.
#pragma once

// Calls each core module's Register…() (each safe to call more than once). Programs call
// it before anything looks a class up by name; tests call it or the modules' own ones.
void RegisterQXCore();
