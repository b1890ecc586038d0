#pragma once

class QTimeEdit;

// Makes a time box type the way people type times: a click selects the field under it (hours,
// minutes or seconds), so the digits typed next replace that field rather than being refused as a
// third digit; Up and Down wrap around (from 00 to 23 or 59 and back).
void MakeTypableTimeBox(QTimeEdit *box);
