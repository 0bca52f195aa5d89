// What an object that the character can clean offers.
#pragma once

class ICleaning {
public:
    virtual ~ICleaning() = default;
    virtual void StartCleaning() = 0;
    virtual void StopCleaning() = 0;
};
