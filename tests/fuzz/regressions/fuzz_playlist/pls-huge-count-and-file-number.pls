[playlist]
NumberOfEntries=2000000000
file920000000st]
NumberOfEntries=2000000000
file92000000="quoted"
