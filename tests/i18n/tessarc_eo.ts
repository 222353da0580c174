<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A few texts translated, so that the tests see a translation found and read: one of a window,
     and texts of tables that are marked in one place and translated in another. -->
<TS version="2.1" language="eo" sourcelanguage="en">
<context>
    <name>PathWindow</name>
    <message>
        <source>Path on the Earth</source>
        <translation>Vojo sur la Tero</translation>
    </message>
</context>
<context>
    <name>plot</name>
    <message>
        <source>   sky view</source>
        <translation> (ĉiela vido)</translation>
    </message>
</context>
<context>
    <name>reduce</name>
    <message>
        <source>The data file %1 %2: no nutation was applied.</source>
        <translation>La datumdosiero %1 %2: neniu nutacio.</translation>
    </message>
    <message>
        <source>is missing</source>
        <translation>mankas</translation>
    </message>
</context>
<context>
    <name>document</name>
    <message>
        <source>Edit %1</source>
        <translation>Redakti %1</translation>
    </message>
    <message>
        <source>Major Axis</source>
        <translation>Granda akso</translation>
    </message>
</context>
<context>
    <name>obsfile</name>
    <message>
        <source>RA seconds</source>
        <translation>RA sekundoj</translation>
    </message>
</context>
</TS>
