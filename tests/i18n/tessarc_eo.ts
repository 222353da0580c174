<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A translation of one text, so that the test sees a translation found and read. -->
<TS version="2.1" language="eo" sourcelanguage="en">
<context>
    <name>PathWindow</name>
    <message>
        <source>Path on the Earth</source>
        <translation>Vojo sur la Tero</translation>
    </message>
</context>
</TS>
